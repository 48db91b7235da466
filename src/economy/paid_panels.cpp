#include "economy/paid_panels.h"

namespace pelverine::economy {

void PaidPanels::earnCoins(int /*reason*/) {}

}  // namespace pelverine::economy
