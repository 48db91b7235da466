/*
 * Grants each charged hint at once, recording its key as owned before answering.
 */
#include "framework/hints/hint_payment.h"

namespace pelverine::framework::hints {

HintPayment FreeHints::payment() {
  HintPayment payment;
  // Both callbacks capture this, so the object must outlive them.
  payment.owns = [this](std::string_view key) { return owns(key); };
  payment.charge = [this](const HintRequest& request, std::function<void(bool)> answer) {
    owned_.insert(request.key);
    answer(true);
  };
  return payment;
}

}  // namespace pelverine::framework::hints
