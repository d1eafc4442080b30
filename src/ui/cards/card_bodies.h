/// The special bodies of a card's top area. Each takes a size and its input, and lays its labels out within it.
#pragma once

#include "content/dorvel_countdown_card.h"
#include "ui/cards/card_top.h"
#include "ui/kit/box.h"

namespace kivra {

class Label;

/// A frame for rates: a tag, a note and a date around one of three bodies.
class ForeignExchangeView : public Box {
public:
    using Layout = std::variant<ConversionRate, ExchangeRate, CardOffer>;
    ForeignExchangeView(QSize size, const Layout &layout, QWidget *parent = nullptr);
};

class ExchangeRateView : public Box {
public:
    ExchangeRateView(QSize size, const ExchangeRate &rate, QWidget *parent = nullptr);
};

class ConversionRateView : public Box {
public:
    ConversionRateView(QSize size, const ConversionRate &rate, QWidget *parent = nullptr);
};

class CardOfferView : public Box {
public:
    CardOfferView(QSize size, const CardOffer &offer, QWidget *parent = nullptr);
};

class TrendView : public Box {
public:
    TrendView(QSize size, const TrendBody &trend, QWidget *parent = nullptr);
};

class AccountInfoView : public Box {
public:
    AccountInfoView(QSize size, const AccountInfo &account, QWidget *parent = nullptr);
};

class ForeignCurrencyTransferView : public Box {
public:
    ForeignCurrencyTransferView(QSize size, const ForeignCurrencyTransfer &transfer, QWidget *parent = nullptr);
};

class CreditCardDiscountView : public Box {
public:
    CreditCardDiscountView(QSize size, const CreditCardDiscount &discount, QWidget *parent = nullptr);
};

class StockInfoView : public Box {
public:
    StockInfoView(QSize size, const StockInfo &stock, QWidget *parent = nullptr);
};

class FundView : public Box {
public:
    FundView(QSize size, const DorvelCard &card, QWidget *parent = nullptr);
};

/// A reminder of a payment that is due in some days, or overdue. It stands in the transcript on its own.
class CountdownView : public Box {
public:
    explicit CountdownView(const DorvelCountdownCard &countdown, QWidget *parent = nullptr);
};

/// The body for a top area of that size.
QWidget *makeBody(const CustomType &type, QSize size, QWidget *parent);

/// Shows a named image of ours, else downloads an address, else the placeholder.
void showFlag(class ImageView *view, const QString &name);

}  // namespace kivra
