/*
 * Turns a card's data into a plan for its top area, saying what is drawn there and at what size;
 * nothing is painted here. Control starts in planTop: a card with picture data goes to
 * composeHeader, which takes its layout from the table of header kinds, and another card goes to
 * the body function that its card type names. When neither gives anything, the plan is a hidden
 * top of height 0. The body functions read optional rows through firstOf and turn what is missing
 * into empty text. No state is kept between calls, so a plan depends on the card, the channel and
 * the tables.
 */
#include "ui/cards/card_top.h"

#include "base/text.h"
#include "content/line_breaks.h"
#include "ui/cards/card_heights.h"
#include "ui/cards/card_types.h"
#include "ui/kit/image.h"
#include "ui/kit/palette.h"

#include <QDate>

namespace kivra {
namespace {

TextInputMode plain(const QString &text, const QFont &font, const QColor &color, Qt::Alignment alignment, int lines)
{
    return TextInputMode::text(
        {.text = text, .font = font, .textColor = color, .alignment = alignment, .lines = lines});
}

// Gives the row at `index`, or null when the list is missing or too short, so callers test one
// pointer instead of two conditions. The pointer leads into the card's own list: do not pass a
// temporary, and do not keep it longer than the card. The index must not be negative, as only the
// upper end is checked.
const DorvelFxText *firstOf(const std::optional<QList<DorvelFxText>> &rows, qsizetype index = 0)
{
    return rows && index < rows->size() ? &(*rows)[index] : nullptr;
}

QString firstImageText(const DorvelCImageData &image, bool title)
{
    if (!image.cImageTexts || image.cImageTexts->isEmpty())
        return {};
    const DorvelCImageText &first = image.cImageTexts->first();
    return orEmpty(title ? first.cImageTextTitle : first.cImageText);
}

/// The texts that a header shows, as its layout takes them from the picture's data.
QList<TextsInput::Display> headerTexts(const DorvelCImageData &image, const HeaderLayout &layout)
{
    // Wraps a single label as a list of one group without a second text, so that a header with one
    // text has the same shape as one with many groups.
    const auto one = [](const TextInputMode &label) { return QList<TextsInput::Display>{{label, std::nullopt}}; };
    const HeaderTextLook &look = layout.look;
    const auto shown = [&](const QString &text) {
        // The default look holds a null font function, which must not be called; bodyM stands in
        // for it.
        return one(plain(text, look.font ? look.font() : fonts::bodyM(), look.color, look.alignment, look.lines));
    };
    const QList<DorvelCImageText> texts = image.cImageTexts.value_or(QList<DorvelCImageText>());
    switch (layout.texts) {
    case HeaderTexts::none:
        return {};
    case HeaderTexts::groups:
        return textInputMode(texts);
    case HeaderTexts::tagLine:
        return shown(orEmpty(image.cImageTag));
    case HeaderTexts::titledRows: {
        QList<TextsInput::Display> rows;
        for (const DorvelCImageText &each : texts) {
            // Unlike textInputMode, this takes both texts as they stand: a "::" instruction is not
            // split off, no line feeds are put in, and the colour and the left alignment are
            // fixed.
            rows.append({plain(orEmpty(each.cImageTextTitle), fonts::bodyL(), palette::Text::primary, Qt::AlignLeft, 0),
                         plain(orEmpty(each.cImageText), fonts::bodyM(), palette::Text::primary, Qt::AlignLeft, 0)});
        }
        return rows;
    }
    case HeaderTexts::firstText:
        return shown(firstImageText(image, false));
    case HeaderTexts::firstTitle:
        // Its title takes the same line breaks as every other text of a picture: a tag must never show as text.
        return one(TextInputMode::attributeText({{.text = withLineFeeds(firstImageText(image, true)),
                                                  .font = fonts::bodyM(),
                                                  .textColor = Qt::white,
                                                  .alignment = Qt::AlignHCenter,
                                                  .lines = 0,
                                                  .maximumLineHeight = 20}}));
    }
    return {};
}

// Works only on a card with cImageData, which planTop checks before the call. The steps build on
// each other: the background comes first because a picture without texts needs its name, then come
// the early returns for a photo and for a stock, and only then the changes that concern texts over
// a picture.
TopPlan composeHeader(const DorvelCard &card, const QSizeF &size, NetworkEnvironment channel)
{
    const DorvelCImageData &image = *card.cImageData;
    const HeaderKind &kind = headerKindOf(image);
    // A channel's layout replaces the default as a whole, look and gap included. Kind 2, for
    // example, shows its tag line on the desk, but on the transfer channel its titled rows in the
    // card. It is a copy because the position may still change below.
    HeaderLayout layout = kind.onChannel && kind.onChannel->first == channel ? kind.onChannel->second : kind.layout;
    BackgroundType background;
    QString backgroundName;
    // The first source that applies wins: a colour, then cAppImage if Image::exists finds it, then
    // cImageUrl, which is taken here without that check.
    if (image.cBackgroundColor) {
        background.color = colorFromHex(*image.cBackgroundColor);
    } else if (Image::exists(orEmpty(image.cAppImage))) {
        background = {.kind = BackgroundType::Kind::photo, .name = *image.cAppImage};
        backgroundName = *image.cAppImage;
    } else if (image.cImageUrl) {
        background = {.kind = BackgroundType::Kind::photo, .name = *image.cImageUrl};
        backgroundName = *image.cImageUrl;
    }
    if (layout.texts == HeaderTexts::none)
        return {PhotoTop{backgroundName}, size};

    // Only cImageUrl decides whether the picture counts as one of ours, whatever background was
    // chosen above. When it does, the two withoutOwnPicture branches are passed over, even if no
    // stock name matches.
    if (image.cImageUrl && Image::exists(*image.cImageUrl)) {
        const QString &picture = *image.cImageUrl;
        // A name matches by any part of it, so "card37-01" is also found inside a longer picture
        // name. Kinds with an empty list match nothing and go on to the ordinary texts.
        if (std::ranges::any_of(kind.stockPictures, [&](const QString &name) { return picture.contains(name); })) {
            const QList<TextsInput::Display> groups =
                textInputMode(image.cImageTexts.value_or(QList<DorvelCImageText>()));
            const auto label = [&](qsizetype index) {
                return index < groups.size() ? std::optional(groups[index].label) : std::nullopt;
            };
            const auto text = [&](qsizetype index) {
                return index < groups.size() ? groups[index].text : std::nullopt;
            };
            // StockInfo is filled by position: label and text of group 0 become name and date,
            // those of group 1 become price and fluctuation, and the label of group 2 becomes
            // hiLo. A group that is not there leaves its fields unset instead of reading past the
            // list.
            return {CustomType{StockInfo{label(0), text(0), label(1), text(1), label(2), picture}}, size};
        }
    } else if (kind.withoutOwnPicture == WithoutOwnPicture::textsAlone) {
        layout.position = Position::noCard;
    } else if (kind.withoutOwnPicture == WithoutOwnPicture::onACard) {
        background = {.kind = BackgroundType::Kind::cardPhoto, .name = backgroundName};
    }

    // The kinds set at most one part of the gap, points or a share, so the sum is whichever is
    // set. The height is rounded before the share is taken and the product is then cut: a height
    // of 150.6 with a share of 0.25 gives 151 * 0.25 = 37.75, so 37. A default BackgroundType is
    // plain white, which is what onWhite relies on.
    TextsInput input{.backgroundType = kind.onWhite ? BackgroundType{} : background,
                     .inputMode = headerTexts(image, layout),
                     .position = layout.position,
                     .textGap = layout.gap.points + static_cast<int>(layout.gap.heightShare * size.toSize().height())};
    if (kind.withTagAndNotice) {
        if (image.cImageTag)
            input.tag = TagType{TagType::Kind::inactive, *image.cImageTag};
        input.notify = card.cMessage;
    }
    return {std::move(input), size};
}

// Drops the year and the leading zeros: "2024/03/05" becomes "3/5". A missing or unreadable date
// gives an empty text, so its point stays in the trend without a date.
QString monthAndDay(const std::optional<QString> &text)
{
    const QDate date = QDate::fromString(orEmpty(text), "yyyy/MM/dd");
    return date.isValid() ? QString("%1/%2").arg(date.month()).arg(date.day()) : QString();
}

}  // namespace

// Only the part before the first "::" is shown and only the part after the last one is read as a
// colour. "Up::red" gives "Up" in the error colour, while "Up::blue" gives "Up" in the primary
// colour, since an unknown word changes nothing. The '#' test comes first, and the names are
// matched in lower case only.
std::pair<QString, QColor> topTextAndColor(const QString &text)
{
    if (!text.contains("::"))
        return {text, palette::Text::primary};
    const QStringList parts = text.split("::");
    const QString &instruction = parts.last();
    QColor color = palette::Text::primary;
    if (instruction.contains('#'))
        color = colorFromHex(instruction);
    else if (instruction.contains("green"))
        color = palette::Text::btGreen;
    else if (instruction.contains("red"))
        color = palette::Text::error;
    return {parts.first(), color};
}

QList<TextsInput::Display> textInputMode(const QList<DorvelCImageText> &texts)
{
    QList<TextsInput::Display> groups;
    for (const DorvelCImageText &each : texts) {
        const auto [title, titleColor] = topTextAndColor(orEmpty(each.cImageTextTitle));
        const auto [text, textColor] = topTextAndColor(withLineFeeds(orEmpty(each.cImageText)));
        // The mere presence of cImageTextTag centres the group; its content is not looked at.
        const Qt::Alignment alignment = each.cImageTextTag ? Qt::AlignHCenter : Qt::AlignLeft;
        groups.append({plain(title, fonts::bodyL(), titleColor, alignment, 1),
                       plain(text, fonts::bodyM(), textColor, alignment, 0)});
    }
    return groups;
}

// Takes null, so that the result of firstOf can be passed straight in.
QString fxImageName(const DorvelFxText *row)
{
    if (!row)
        return {};
    if (row->cAppImage && Image::exists(*row->cAppImage))
        return *row->cAppImage;
    return orEmpty(row->cImageUrl);
}

// Each point of cParam gives one Trend in the same order, and a missing rate is stored as 0 rather
// than dropping the point. The summary goes by position alone: row 0 of a side fills its max
// fields and row 1 its min fields, without comparing the rates. The left side is buying, the right
// side selling.
TrendBody trendBody(const DorvelCard &card)
{
    TrendBody body;
    for (const DorvelCParam &point : card.cParam.value_or(QList<DorvelCParam>())) {
        body.trends.append({monthAndDay(point.exRateDate), point.buyRate.value_or(0), point.sellRate.value_or(0)});
    }
    const auto label = [](const DorvelFxText *row) { return row ? orEmpty(row->rateLabel) : QString(); };
    const auto rate = [](const DorvelFxText *row) { return row ? orEmpty(row->rate) : QString(); };
    TrendExchangeRate &summary = body.exchangeRate;
    summary.buyLabel = orEmpty(card.leftTitle);
    summary.buyMaxLabel = label(firstOf(card.leftFxTexts));
    summary.buyMaxAmount = rate(firstOf(card.leftFxTexts));
    summary.buyMinLabel = label(firstOf(card.leftFxTexts, 1));
    summary.buyMinAmount = rate(firstOf(card.leftFxTexts, 1));
    summary.sellLabel = orEmpty(card.rightTitle);
    summary.sellMaxLabel = label(firstOf(card.rightFxTexts));
    summary.sellMaxAmount = rate(firstOf(card.rightFxTexts));
    summary.sellMinLabel = label(firstOf(card.rightFxTexts, 1));
    summary.sellMinAmount = rate(firstOf(card.rightFxTexts, 1));
    summary.date = orEmpty(card.cDate);
    summary.imageName = fxImageName(firstOf(card.fxTexts));
    return body;
}

// The right row gives the selling side and the left row the buying side, while the currency and
// the image come from the first of fxTexts.
ExchangeRate exchangeRate(const DorvelCard &card)
{
    // A card without its three rows still gets a body of its own, empty, rather than keep a reused cell's rates.
    const DorvelFxText *first = firstOf(card.fxTexts);
    const DorvelFxText *right = firstOf(card.rightFxTexts);
    const DorvelFxText *left = firstOf(card.leftFxTexts);
    const auto text = [](const DorvelFxText *row, auto member) { return row ? orEmpty(row->*member) : QString(); };
    return {.type = orEmpty(card.cTitle),
            .currency = text(first, &DorvelFxText::currName),
            .sellLabel = text(right, &DorvelFxText::rateLabel),
            .sellAmount = right ? orEmpty(right->rate) : QString(),
            .buyLabel = text(left, &DorvelFxText::rateLabel),
            .buyAmount = left ? orEmpty(left->rate) : QString(),
            .date = orEmpty(card.cDate),
            .imageName = fxImageName(first)};
}

ConversionRate conversionRate(const DorvelCard &card, bool hadBaseLine)
{
    const DorvelFxText *left = firstOf(card.leftFxTexts);
    const DorvelFxText *right = firstOf(card.rightFxTexts);
    const DorvelFxText *first = firstOf(card.fxTexts);
    const auto text = [](const DorvelFxText *row, auto member) { return row ? orEmpty(row->*member) : QString(); };
    const auto figure = [](const DorvelFxText *row, FigureText DorvelFxText::*member) {
        return row ? orEmpty(row->*member) : QString();
    };
    // Without a row in fxTexts, `info` is not empty but two spaces, left over from the joins.
    // ConversionRate::isConfirmation removes spaces before it tests for emptiness, so another
    // separator here would change which cards count as confirmations. For the date, a cDate that
    // is set wins; otherwise the label and date of the rate are joined with nothing between them.
    ConversionRate rate{
        .type = orEmpty(card.cTitle),
        .fromCurrencyCode = text(left, &DorvelFxText::currCode),
        .fromCurrency = text(left, &DorvelFxText::currName),
        .fromAmount = figure(left, &DorvelFxText::amount),
        .fromImageName = fxImageName(left),
        .toCurrencyCode = text(right, &DorvelFxText::currCode),
        .toCurrency = text(right, &DorvelFxText::currName),
        .toAmount = figure(right, &DorvelFxText::amount),
        .toImageName = fxImageName(right),
        .info = text(first, &DorvelFxText::amountLabel) + ' ' + figure(first, &DorvelFxText::amount) + ' ' +
                text(first, &DorvelFxText::unit),
        .info2 = text(first, &DorvelFxText::rateLabel) + ' ' + figure(first, &DorvelFxText::rate),
        .date =
            card.cDate ? *card.cDate : text(first, &DorvelFxText::rateDateLabel) + text(first, &DorvelFxText::rateDate),
        .hadBaseLine = hadBaseLine,
    };
    return rate;
}

// Finds its rows by cTextClass, not by position, so their order does not matter; rows of other
// classes are ignored, and of two rows with the same class the later one wins.
AccountInfo accountInfo(const DorvelCard &card)
{
    AccountInfo info{.type = orEmpty(card.cTitle)};
    for (const DorvelCText &row : card.cTexts.value_or(QList<DorvelCText>())) {
        if (row.cTextClass == "1") {
            info.accountName = orEmpty(row.cLabel);
            info.accountNumber = orEmpty(row.cText);
        } else if (row.cTextClass == "2") {
            info.amountType = orEmpty(row.cLabel);
            info.currencyCode = orEmpty(row.cUnit);
            info.amount = orEmpty(row.cAmount);
            // The description is dropped only when cMoneyOk is true; a missing value keeps it,
            // just as false does.
            info.info = card.cMoneyOk == true ? std::nullopt : row.cDesc;
        }
    }
    return info;
}

ForeignCurrencyTransfer foreignCurrencyTransfer(const DorvelCard &card)
{
    const QList<DorvelCText> rows = card.cTexts.value_or(QList<DorvelCText>());
    const auto field = [&](qsizetype index, std::optional<QString> DorvelCText::*member) {
        return index < rows.size() ? orEmpty(rows[index].*member) : QString();
    };
    using T = DorvelCText;
    // Rows count by position: 0 is the account paid from, 1 the amount, 2 the account paid to. The
    // nine values must keep the order of the struct's members, because all are strings and a swap
    // would still compile.
    return {field(0, &T::cLabel),  field(0, &T::cText),  field(0, &T::cDesc), field(1, &T::cLabel), field(1, &T::cUnit),
            field(1, &T::cAmount), field(2, &T::cLabel), field(2, &T::cText), field(2, &T::cDesc)};
}

// Without a row it returns an empty body, not none, so the card keeps its top area.
CreditCardDiscount creditCardDiscount(const DorvelCard &card)
{
    const DorvelFxText *first = firstOf(card.fxTexts);
    if (!first)
        return {};
    const QString appImage = orEmpty(first->cAppImage);
    return {orEmpty(first->discountLabel), Image::exists(appImage) ? appImage : orEmpty(first->cImageUrl)};
}

// Picture data goes before the body of the card type, so a card with both shows the header. The
// height comes from cardAreas, except for a hidden top, which is set to 0 here.
TopPlan planTop(const DorvelCard &card, NetworkEnvironment channel)
{
    const CardAreas areas = cardAreas(card);
    const double width = cardWidth(card);
    const QSizeF size(width, areas.top);
    if (card.cImageData)
        return composeHeader(card, size, channel);
    if (const CardType &type = cardTypeOf(card); type.top) {
        // A type with a body function may still have nothing to draw, as a trend without cParam;
        // the card then falls through to the hidden top.
        if (std::optional<CustomType> body = type.top(card))
            return {std::move(*body), size};
    }
    return {HiddenTop{}, QSizeF(width, 0)};
}

}  // namespace kivra
