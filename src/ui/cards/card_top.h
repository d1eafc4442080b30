/// What a card's top area shows: texts over a background, a photo, one special body, or nothing.
#pragma once

#include "content/dorvel_card.h"
#include "ui/kit/text_attributes.h"

#include <kivra/sdk_objects.h>

#include <QSizeF>

#include <variant>

namespace kivra {

struct BackgroundType {
    enum class Kind { color, photo, cardPhoto };
    Kind kind = Kind::color;
    QColor color = Qt::white;
    QString name;  ///< Of a photo: an image of ours, or an address.
    bool operator==(const BackgroundType &) const = default;
};

/// Where the texts stand, each position belonging to a kind of picture.
enum class Position { inCard, noCard, onHand, onKivraHand, onDesk, onTop, underATM, onPDFLeft, onVIP };

struct TagType {
    enum class Kind { normal, active, inactive };
    Kind kind = Kind::normal;
    QString text;
    bool operator==(const TagType &) const = default;
};

struct TextsInput {
    struct Display {
        TextInputMode label = TextInputMode::text({});
        std::optional<TextInputMode> text;
        bool operator==(const Display &) const = default;
    };
    BackgroundType backgroundType;
    QList<Display> inputMode;
    Position position = Position::noCard;
    int textGap = 0;  ///< Above each group of texts but the first.
    std::optional<TagType> tag;
    std::optional<QString> notify;
    bool operator==(const TextsInput &) const = default;
};

struct Trend {
    QString date;
    double buyRate = 0;
    double sellRate = 0;
    bool operator==(const Trend &) const = default;
};

struct TrendExchangeRate {
    QString buyLabel, buyMaxLabel, buyMaxAmount, buyMinLabel, buyMinAmount;
    QString sellLabel, sellMaxLabel, sellMaxAmount, sellMinLabel, sellMinAmount;
    QString date, imageName;
    bool operator==(const TrendExchangeRate &) const = default;
};

struct TrendBody {
    QList<Trend> trends;
    TrendExchangeRate exchangeRate;
    bool operator==(const TrendBody &) const = default;
};

struct StockInfo {
    std::optional<TextInputMode> name, date, price, fluctuation, hiLo;
    QString imageName;
    bool operator==(const StockInfo &) const = default;
};

struct ConversionRate {
    QString type, fromCurrencyCode, fromCurrency, fromAmount, fromImageName;
    QString toCurrencyCode, toCurrency, toAmount, toImageName;
    QString info, info2, date;
    bool hadBaseLine = false;
    bool operator==(const ConversionRate &) const = default;
    /// Without a title and a note it is the confirmation of one conversion: a lower frame.
    bool isConfirmation() const { return QString(info).remove(' ').isEmpty() && type.isEmpty(); }
};

struct ExchangeRate {
    QString type, currency, sellLabel, sellAmount, buyLabel, buyAmount, date, imageName;
    bool operator==(const ExchangeRate &) const = default;
};

struct CardOffer {
    QString remainingTimes, type, currency, amount, info, date;
    bool operator==(const CardOffer &) const = default;
};

struct AccountInfo {
    QString type, accountName, accountNumber, amountType, currencyCode, amount;
    std::optional<QString> info;
    bool operator==(const AccountInfo &) const = default;
};

struct ForeignCurrencyTransfer {
    QString fromAccountTitle, fromAccountName, fromAccountNumber, amountType, currencyCode, amount;
    QString toAccountTitle, toAccountName, toAccountNumber;
    bool operator==(const ForeignCurrencyTransfer &) const = default;
};

struct CreditCardDiscount {
    QString discountText, cardImageName;
    bool operator==(const CreditCardDiscount &) const = default;
};

struct FundBody {
    DorvelCard card;
    bool operator==(const FundBody &other) const { return card.identifierKey.value == other.card.identifierKey.value; }
};

using CustomType = std::variant<TrendBody, StockInfo, ConversionRate, ExchangeRate, CardOffer, AccountInfo,
                                ForeignCurrencyTransfer, CreditCardDiscount, FundBody>;

struct HiddenTop {
    bool operator==(const HiddenTop &) const = default;
};
struct PhotoTop {
    QString name;
    bool operator==(const PhotoTop &) const = default;
};

/// The top area: what it shows, and at what size.
struct TopPlan {
    std::variant<HiddenTop, TextsInput, PhotoTop, CustomType> layout;
    QSizeF size;
};

TopPlan planTop(const DorvelCard &card, NetworkEnvironment channel);

// The bodies that a card type draws in its top area, from the card's rows.
AccountInfo accountInfo(const DorvelCard &card);
ExchangeRate exchangeRate(const DorvelCard &card);
TrendBody trendBody(const DorvelCard &card);
/// `hadBaseLine` for a conversion that is done, which draws a line under its figures.
ConversionRate conversionRate(const DorvelCard &card, bool hadBaseLine);
ForeignCurrencyTransfer foreignCurrencyTransfer(const DorvelCard &card);
CreditCardDiscount creditCardDiscount(const DorvelCard &card);

/// The text of a top label without its colour instruction ("::" and a colour at its end), and that colour.
std::pair<QString, QColor> topTextAndColor(const QString &text);
/// The label and text groups of a header.
QList<TextsInput::Display> textInputMode(const QList<DorvelCImageText> &texts);
/// The image of an exchange-rate row: one of ours when it names one, else its address, else none.
QString fxImageName(const DorvelFxText *row);

}  // namespace kivra
