#pragma once
// The economy's panels that screens and levels open: the earn-coins store.

namespace pelverine::economy {

// Why the store was opened; the store's close refreshes by it.
inline constexpr int JUST_EARN_COINS = 0;

// Opens the economy's panels. The store is not built yet, so opening it does
// nothing; it pauses the level timer only once it can also be closed again.
class PaidPanels {
 public:
  // The earn-coins store on its coins tab (the HUD's coin button, the
  // out-of-coins popup's store button).
  void earnCoins(int reason);
};

}  // namespace pelverine::economy
