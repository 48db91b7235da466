/*
 * Runs the conversion as a short timed sequence: conversion() fills and shows the ledger,
 * convertfun() starts the coins, energyconverted() pays half a second later, and a second timer
 * hides the panel after another half second. armed_ and converting_ mark how far the sequence has
 * come, and later_ holds the timer for its next step.
 */
#include "shell/economy/convert_popup.h"

#include <string>

#include "host/record/coin_amount.h"
#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

constexpr const char* kButton = "convertbtn";
constexpr const char* kCoins = "coin1";
// Where the words go, in scene pixels of the ledger's art.
constexpr TextBox kMessageBox{640, 214, 640, 112};
constexpr TextBox kPreviousBox{640, 470, 250, 70};
constexpr TextBox kConvertedBox{1030, 470, 250, 70};
constexpr TextBox kBalanceBox{1040, 668, 240, 74};
constexpr TextBox kButtonBox{770, 792, 380, 92};
constexpr double kMessageSize = 32;
constexpr double kNumberSize = 44;
constexpr double kButtonSize = 40;
// The amounts are Western digits in every language, set in the Latin face.
constexpr const char* kNumberLanguage = "english";

}  // namespace

ConvertPopup::ConvertPopup(ScreenParts parts, display::Node& layer, economy::Balances& balances)
    : parts_(parts), balances_(balances) {
  root_ = &addPanel(layer, parts_.library, kConvertPopupName, kConvertPopupSymbol);
  art_ = root_->childAt(1);
  // The landing callback is empty because payment follows the kConvertMs timer, not the end of the
  // flight.
  coin1 = std::make_unique<CoinCollectClip>(*art_, kCoins, kFlight, parts_.audio, [] {});
  wireButton(art_->child(kButton), display::EventType::Click, parts_.audio,
             [this] { convertfun(); });
  words_ = &root_->addChild(std::make_unique<display::Node>("words"));
}

void ConvertPopup::writeWords() {
  // The old fields go, so prevcoin, convertenergy and txtCoins must all be set again below before
  // anything writes to them.
  words_->removeChildren();
  const ShellTexts& texts = parts_.texts;
  const std::string& language = texts.language();
  addText(*words_,
          texts.text("coins.convert.message",
                     "Coins from the earlier edition count 30 times, plus 2000."),
          kMessageBox, Ink::Dark, kMessageSize, language)
      .setName("txt1");
  addText(*words_, texts.text("coins.convert.button", "Convert"), kButtonBox, Ink::Pale,
          kButtonSize, language)
      .setName("txt");
  prevcoin = &addText(*words_, "", kPreviousBox, Ink::Dark, kNumberSize, kNumberLanguage);
  prevcoin->setName("prevcoin");
  convertenergy = &addText(*words_, "", kConvertedBox, Ink::Dark, kNumberSize, kNumberLanguage);
  convertenergy->setName("convertenergy");
  txtCoins = &addText(*words_, "", kBalanceBox, Ink::Pale, kNumberSize, kNumberLanguage);
  txtCoins->setName("txtCoins");
}

void ConvertPopup::conversion() {
  // Comes first because it pays a conversion still under way; conversionDue() is then asked after
  // that payment.
  hide();
  if (!balances_.conversionDue()) {
    balances_.settleConversion();
    return;
  }
  writeWords();
  const std::int32_t balance = balances_.coins();
  // energyconverted() pays from this copy, so the amount converted is the one the ledger showed.
  carried_ = balance;
  txtCoins->setText(std::to_string(host::kStartingCoins));
  prevcoin->setText(std::to_string(balance));
  // The product is taken in 64 bits: 100,000,000 coins times 30 is 3,000,000,000, beyond the
  // 2,147,483,647 an int32 holds. A balance of 150 shows as 4500; the message's 2000 is not in
  // this figure.
  convertenergy->setText(std::to_string(host::saturatedCoins(static_cast<std::int64_t>(balance) *
                                                             economy::Balances::kConversionRate)));
  coin1->rest();
  armed_ = true;
  showOnTop(*root_);
}

void ConvertPopup::convertfun() {
  if (!armed_) return;
  armed_ = false;
  converting_ = true;
  coin1->play();
  later_ = parts_.scheduler.after(kConvertMs, [this] { energyconverted(); });
}

void ConvertPopup::energyconverted() {
  // Cleared before paying, so a hide() during the closing delay does not pay a second time.
  converting_ = false;
  balances_.convertEarlierBalance(carried_);
  txtCoins->setText(std::to_string(balances_.coins()));
  // The daily panel, when it is up, shows the new balance at once; every
  // other counter takes it at its next refresh.
  balances_.showAt(economy::CounterPlace::DailyPanel);
  later_ = parts_.scheduler.after(kCloseMs, [this] { root_->setVisible(false); });
}

void ConvertPopup::hide() {
  // A conversion the player started is paid before the popup goes.
  if (converting_) energyconverted();
  // Cancelled after the payment, because energyconverted() has just set a closing timer that could
  // otherwise hide a ledger shown again within 500 ms.
  later_.cancel();
  armed_ = false;
  coin1->rest();
  root_->setVisible(false);
}

bool ConvertPopup::shown() const { return root_->visible(); }

}  // namespace pelverine::shell
