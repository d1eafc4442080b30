/*
 * Draws the special top areas of a card, and the countdown card, as fixed arrangements of labels,
 * boxes and pictures. makeBody() visits the variant, bodyView() picks the view from the body's
 * type, and the view's constructor does the rest. Each constructor takes its size first and then
 * works out pixel rectangles for its children from it, largely through the small helpers at the
 * top. Nothing is laid out again afterwards, so a new size or new input needs a new view. The
 * children hang on their Qt parent, which deletes them; the views keep no pointers to them.
 */
#include "ui/cards/card_bodies.h"

#include "ui/cards/line_chart.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/layout_tables.h"

namespace kivra {
namespace {

// The margin in pixels between a view's edge and its contents; several views use it at the top as
// well as at the sides.
constexpr int side = 16;
constexpr double amountShrink = 0.55;  // An amount shrinks that far before it would be cut.

// The base of the text helpers: one left-aligned line unless told otherwise. The frame is taken as
// given, so the caller has to reserve the height for as many lines as it asks for.
Label *place(QWidget *parent, const QRect &frame, const QString &text, const QFont &font, const QColor &color,
             Qt::Alignment alignment = Qt::AlignLeft, int lines = 1)
{
    auto *label = new Label(text, font, color, parent);
    label->setAlignment(alignment)->setLines(lines);
    label->setGeometry(frame);
    return label;
}

// Unlike place(), the text may scale down to amountShrink of its font, since a figure with missing
// digits would mislead. The colour comes last because the callers here keep the default one.
Label *amount(QWidget *parent, const QRect &frame, const QString &text, const QFont &font,
              Qt::Alignment alignment = Qt::AlignLeft, const QColor &color = palette::Text::primary)
{
    Label *label = place(parent, frame, text, font, color, alignment);
    label->setMinimumScaleFactor(amountShrink);
    return label;
}

// For texts that bring their own font and colour. Without a mode the label is still made, only
// empty, so the caller can treat present and absent texts alike.
Label *placeMode(QWidget *parent, const QRect &frame, const std::optional<TextInputMode> &mode)
{
    auto *label = new Label(parent);
    if (mode)
        label->setAttributeText(mode);
    else
        label->setText({});
    label->setMinimumScaleFactor(amountShrink);
    label->setGeometry(frame);
    return label;
}

// Digits get their own colour and font through highlightDigit(). Callers vary either one: the note
// of a conversion keeps the colour and changes the font of its digits, while the notes inside the
// bodies keep the font and colour the digits as errors.
Label *highlighted(QWidget *parent, const QRect &frame, const QString &text, const QColor &base, const QFont &baseFont,
                   const QColor &digit, const QFont &digitFont)
{
    auto *label = new Label(parent);
    label->setAttributedText(highlightDigit(text, base, baseFont, digit, digitFont));
    label->setMinimumScaleFactor(amountShrink);
    label->setGeometry(frame);
    return label;
}

ImageView *flag(QWidget *parent, const QRect &frame, const QString &name)
{
    auto *view = new ImageView(parent);
    view->setGeometry(frame);
    showFlag(view, name);
    return view;
}

// Serves for tags and for rules alike: with a height or width of 1 and a radius of 0 it is a plain
// dividing line.
Box *pill(QWidget *parent, const QRect &frame, const QColor &color, int radius)
{
    auto *box = new Box(color, radius, parent);
    box->setGeometry(frame);
    return box;
}

int line(const QFont &font)
{
    return fonts::lineHeight(font);
}

/// Places rows of fixed heights from the top, narrowing the gaps between them when the room is short.
QList<int> stack(const QList<int> &heights, const QList<int> &gaps, int room)
{
    // Only the gaps give way, never the rows. Heights {28, 20} with gaps {16, 10} need 74 pixels;
    // in a room of 61 the rows take 48, the remaining 13 are half of the 26 wanted, and the tops
    // become 8 and 41.
    int total = 0;
    int gapTotal = 0;
    for (const int height : heights)
        total += height;
    for (const int gap : gaps)
        gapTotal += gap;
    // The lower bound keeps rows from overlapping when the heights alone exceed the room, and the
    // upper one keeps gaps from growing in a tall card. With no gaps at all the share is 1, which
    // avoids a division by zero.
    const double share = gapTotal > 0 ? std::clamp(double(room - total) / gapTotal, 0.0, 1.0) : 1.0;
    QList<int> tops;
    double y = 0;
    for (qsizetype index = 0; index < heights.size(); ++index) {
        // A gap stands above the row of the same index, so the first one is the top margin.
        // Missing gaps count as 0.
        y += index < gaps.size() ? gaps[index] * share : 0;
        // Only the stored top is cut to whole pixels; y keeps its fraction, so that rounding does
        // not add up from row to row.
        tops.append(static_cast<int>(y));
        y += heights[index];
    }
    return tops;
}

}  // namespace

void showFlag(ImageView *view, const QString &name)
{
    // Bundled pictures come first, so a name is treated as an address only when no picture of ours
    // bears it.
    if (Image::exists(name))
        view->setImage(Image::named(name));
    else
        view->downloaded(name, ContentMode::scaleAspectFit, Image::named("placeholder"));
}

ForeignExchangeView::ForeignExchangeView(QSize size, const Layout &layout, QWidget *parent) : Box(parent)
{
    using Height = ForeignExchangeLayout::Height;
    resize(size);
    const int width = size.width();
    const int tagHeight = 24;
    // infoHeight is where the body begins and switchHeight is how tall it is. They start with the
    // values for an exchange rate; the other branches replace what differs, and the date below is
    // placed from their sum.
    int infoHeight = Height::topNormal;
    int switchHeight = Height::middleOfExRate;
    QString tagText;
    QString date;
    // A conversion is the one layout with a note above its body, and the one whose heights depend
    // on whether it is a confirmation.
    if (const auto *rate = std::get_if<ConversionRate>(&layout)) {
        const bool isConfirmation = rate->isConfirmation();
        infoHeight = isConfirmation ? Height::topOfExRate : Height::topNormal;
        switchHeight = isConfirmation ? Height::middleOfCvRateForConfirm : Height::middleOfCvRate;
        tagText = rate->type;
        date = rate->date;
        // Below the tag when there is one; otherwise it ends above the body, which begins higher for a confirmation.
        const int infoTop =
            rate->type.isEmpty() ? std::max(0, infoHeight - line(fonts::body2M()) - 4) : side + tagHeight + 4;
        // With a tag the note starts at 16 + 24 + 4 = 44, just where the tag ends, because the
        // left tag is drawn 4 pixels taller than tagHeight.
        highlighted(this, QRect(side, infoTop, width - 2 * side, line(fonts::body2M())), rate->info2,
                    palette::Text::primary, fonts::body2L(), palette::Text::primary, fonts::body2M());
        new ConversionRateView(QSize(width, switchHeight), *rate, this);
        if (rate->hadBaseLine)
            pill(this, QRect(side, infoHeight + switchHeight, width - 2 * side, 1), palette::Contents::bgGray, 0);
    } else if (const auto *rate = std::get_if<ExchangeRate>(&layout)) {
        tagText = rate->type;
        date = rate->date;
        new ExchangeRateView(QSize(width, switchHeight), *rate, this);
    } else if (const auto *offer = std::get_if<CardOffer>(&layout)) {
        // The offer keeps the normal top and leaves tagText empty, which is what suppresses the
        // left tag further down.
        switchHeight = Height::middleOfCardOffer;
        date = offer->date;
        // The left tag stays hidden for an offer: its terms show once, in the body, where they have the room.
        const int tagWidth = std::min(width / 2 - side, textWidth(offer->type, fonts::footNoteM()) + 20);
        // The box has to be made before its label: Qt paints later siblings over earlier ones, so
        // the other order would cover the text.
        pill(this, QRect(width - side - tagWidth, side, tagWidth, tagHeight), palette::Contents::primary, 12);
        place(this, QRect(width - side - tagWidth, side, tagWidth, tagHeight), offer->type, fonts::footNoteM(),
              palette::white, Qt::AlignHCenter);
        new CardOfferView(QSize(width, switchHeight), *offer, this);
    }
    if (!tagText.isEmpty()) {
        // The tag hugs its text with 12 pixels on either side but never passes the margins. In a
        // view 300 wide, a text of 60 gives a tag of 84, and a text of 290 is held to 268.
        const int tagWidth = std::min(width - 2 * side, textWidth(tagText, fonts::bodyM()) + 24);
        pill(this, QRect(side, side, tagWidth, tagHeight + 4), palette::Contents::green1, 14);
        place(this, QRect(side, side, tagWidth, tagHeight + 4), tagText, fonts::bodyM(), palette::Text::primary,
              Qt::AlignHCenter);
    }
    // The bodies were built at the origin with no pointer kept, so the body is found by type among
    // the direct children and moved below the top part. Labels and boxes match none of the casts
    // and stay put. A new kind of body has to be added to this test, or it would remain at the
    // top.
    for (QWidget *body : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (dynamic_cast<ExchangeRateView *>(body) || dynamic_cast<ConversionRateView *>(body) ||
            dynamic_cast<CardOfferView *>(body))
            body->move(0, infoHeight);
    }
    // The date follows the body by 4 pixels, but rises over it when the view is too short, so that
    // its line ends 4 pixels above the bottom edge.
    const int dateTop = std::min(infoHeight + switchHeight + 4, size.height() - line(fonts::body2L()) - 4);
    place(this, QRect(side, dateTop, width - 2 * side, line(fonts::body2L())), date, fonts::body2L(),
          palette::Text::gray2, Qt::AlignRight);
}

ExchangeRateView::ExchangeRateView(QSize size, const ExchangeRate &rate, QWidget *parent) : Box(parent)
{
    resize(size);
    const int width = size.width();
    flag(this, QRect(side, 2, 24, 24), rate.imageName);
    place(this, QRect(side + 32, 2, width - 2 * side - 32, 24), rate.currency, fonts::bodyM(), palette::Text::primary);
    // The 17 pixels between the columns are 8 of space, the 1-pixel rule and 8 of space. A width
    // of 300 gives columns of (300 - 32 - 17) / 2 = 125, with the right one starting at 16 + 125 +
    // 17 = 158.
    const int column = (width - 2 * side - 17) / 2;
    const QFont labelFont = fonts::body2L();
    place(this, QRect(side, 34, column, line(labelFont)), rate.sellLabel, labelFont, palette::Text::gray1);
    amount(this, QRect(side, 56, column, line(fonts::h3())), rate.sellAmount, fonts::h3());
    pill(this, QRect(side + column + 8, 38, 1, 42), palette::Text::gray2, 0);
    const int right = side + column + 17;
    place(this, QRect(right, 34, column, line(labelFont)), rate.buyLabel, labelFont, palette::Text::gray1);
    amount(this, QRect(right, 56, column, line(fonts::h3())), rate.buyAmount, fonts::h3());
}

ConversionRateView::ConversionRateView(QSize size, const ConversionRate &rate, QWidget *parent) : Box(parent)
{
    resize(size);
    const int width = size.width();
    // The currency gets two fifths of what is left beside margins and flag, the amount the rest.
    // At a width of 300 the name takes 236 * 2 / 5 = 94 and the amount runs from 142 to 284.
    // Multiplying before dividing keeps the integer result close.
    const int nameWidth = (width - 2 * side - 32) * 2 / 5;
    const int amountLeft = side + 32 + nameWidth;
    const int amountWidth = width - side - amountLeft;
    // Both directions of the conversion share one loop, so source and target cannot drift apart in
    // their layout.
    const QList<std::tuple<QString, QString, QString>> rows = {{rate.fromImageName, rate.fromCurrency, rate.fromAmount},
                                                               {rate.toImageName, rate.toCurrency, rate.toAmount}};
    int y = 4;
    for (const auto &[image, currency, figure] : rows) {
        flag(this, QRect(side, y + 2, 24, 24), image);
        place(this, QRect(side + 32, y, nameWidth, 28), currency, fonts::bodyM(), palette::Text::primary);
        amount(this, QRect(amountLeft, y, amountWidth, 28), figure, fonts::h3(), Qt::AlignRight);
        y += 34;
    }
    // After two rows y is 4 + 34 + 34 = 72. The note appears only if a line of text fits below
    // that; a shorter body leaves it out.
    if (size.height() >= y + line(fonts::body2L()))
        highlighted(this, QRect(side, y + 4, width - 2 * side, line(fonts::body2L())), rate.info, palette::Text::gray2,
                    fonts::body2L(), palette::Text::error, fonts::body2L());
}

CardOfferView::CardOfferView(QSize size, const CardOffer &offer, QWidget *parent) : Box(parent)
{
    resize(size);
    const int width = size.width() - 2 * side;
    place(this, QRect(side, 4, width, line(fonts::bodyM())), offer.currency, fonts::bodyM(), palette::Text::primary);
    amount(this, QRect(side, 32, width, line(fonts::h3())), offer.amount, fonts::h3());
    highlighted(this, QRect(side, 64, width, line(fonts::body2L())), offer.info, palette::Text::gray2, fonts::body2L(),
                palette::Text::error, fonts::body2L());
}

TrendView::TrendView(QSize size, const TrendBody &trend, QWidget *parent) : Box(parent)
{
    resize(size);
    setBackgroundColor(palette::white);
    const int width = size.width();
    const TrendExchangeRate &rate = trend.exchangeRate;
    flag(this, QRect(side, 12, 24, 24), rate.imageName);
    place(this, QRect(side + 32, 14, width - 2 * side - 32, line(fonts::body2L())), rate.date, fonts::body2L(),
          palette::Text::gray2, Qt::AlignRight);
    // Two columns with 12 pixels between them: at a width of 300 each is 128 wide, and the second
    // starts at 16 + 128 + 12 = 156.
    const int column = (width - 2 * side - 12) / 2;
    struct Side {
        QColor color;
        QString label, maxLabel, maxAmount, minLabel, minAmount;
    };
    // Buying comes first, on the left. The colour of each square is the key to the chart, so it
    // has to match the colour of the same series in setSeries() below.
    const Side sides[] = {
        {palette::Contents::secondary, rate.buyLabel, rate.buyMaxLabel, rate.buyMaxAmount, rate.buyMinLabel,
         rate.buyMinAmount},
        {palette::Contents::primary, rate.sellLabel, rate.sellMaxLabel, rate.sellMaxAmount, rate.sellMinLabel,
         rate.sellMinAmount},
    };
    int x = side;
    for (const Side &each : sides) {
        pill(this, QRect(x, 49, 10, 10), each.color, 2);
        place(this, QRect(x + 16, 44, column - 16, line(fonts::body2L())), each.label, fonts::body2L(),
              palette::Text::primary);
        // The label takes 40 pixels, or half of a column narrower than 80, so that the amount
        // beside it keeps at least half.
        const int labelWidth = std::min(column / 2, 40);
        place(this, QRect(x, 68, labelWidth, 22), each.maxLabel, fonts::body2L(), palette::Text::gray1);
        amount(this, QRect(x + labelWidth, 68, column - labelWidth, 22), each.maxAmount, fonts::bodyM(),
               Qt::AlignRight);
        place(this, QRect(x, 92, labelWidth, 22), each.minLabel, fonts::body2L(), palette::Text::gray1);
        amount(this, QRect(x + labelWidth, 92, column - labelWidth, 22), each.minAmount, fonts::bodyM(),
               Qt::AlignRight);
        x += column + 12;
    }
    pill(this, QRect(side, 122, width - 2 * side, 1), palette::Text::gray1, 0);

    // The three lists are filled in one pass and stay equally long: the same index means the same
    // day in both curves and in the dates.
    QList<double> buy;
    QList<double> sell;
    QStringList dates;
    for (const Trend &point : trend.trends) {
        buy.append(point.buyRate);
        sell.append(point.sellRate);
        dates.append(point.date);
    }
    auto *chart = new LineChart(this);
    // The chart takes all that is left below the rule, with 8 pixels free at the sides and at the
    // bottom (128 above plus 8 below make the 136).
    chart->setGeometry(8, 128, width - 16, size.height() - 136);
    chart->setSeries({{buy, palette::Contents::secondary, true}, {sell, palette::Contents::primary, true}});
    // The wider the view, the more labels are asked for: one for every 44 pixels and never fewer
    // than 2. A width of 300 gives 240 / 44 = 5.
    chart->setDateLabels(spreadLabels(dates, std::max(2, (width - 60) / 44)));
    chart->setValueAxis(4, 2);
}

AccountInfoView::AccountInfoView(QSize size, const AccountInfo &account, QWidget *parent) : Box(parent)
{
    resize(size);
    const int width = size.width() - 2 * side;
    // An absent tag has no height but keeps its place in the stack, so the indices into tops stay
    // the same with or without it. With full gaps the account name then starts at 16 + 0 + 10 =
    // 26.
    const int tagHeight = account.type.isEmpty() ? 0 : 28;
    const int infoHeight = account.info ? line(fonts::body2R()) : 0;
    // The rows stand where they stand on a card without the notice, so that they line up with its neighbours; the
    // notice takes the room below the amount, and the card's bottom margin where that is short.
    const QList<int> tops =
        stack({tagHeight, line(fonts::bodyL()), line(fonts::bodyM()), line(fonts::bodyL()), line(fonts::h1())},
              {side, 10, 0, 12, 0}, size.height() - side);
    const int infoTop = std::min(tops[4] + line(fonts::h1()), size.height() - infoHeight - 4);
    if (!account.type.isEmpty()) {
        const int tagWidth = std::min(width, textWidth(account.type, fonts::bodyM()) + 24);
        pill(this, QRect(side, tops[0], tagWidth, tagHeight), palette::Contents::green1, 12);
        place(this, QRect(side, tops[0], tagWidth, tagHeight), account.type, fonts::bodyM(), palette::Text::primary,
              Qt::AlignHCenter);
    }
    place(this, QRect(side, tops[1], width, line(fonts::bodyL())), account.accountName, fonts::bodyL(),
          palette::Text::primary);
    place(this, QRect(side, tops[2], width, line(fonts::bodyM())), account.accountNumber, fonts::bodyM(),
          palette::Text::primary);
    place(this, QRect(side, tops[3], width, line(fonts::bodyL())), account.amountType, fonts::bodyL(),
          palette::Text::primary);
    // The code takes its own width plus 6 pixels, up to a third of the row, and the amount gets
    // the remainder, so the two never overlap.
    const int codeWidth = std::min(width / 3, textWidth(account.currencyCode, fonts::bodyM()) + 6);
    place(this, QRect(side, tops[4] + 12, codeWidth, line(fonts::bodyM())), account.currencyCode, fonts::bodyM(),
          palette::Text::primary);
    amount(this, QRect(side + codeWidth, tops[4], width - codeWidth, line(fonts::h1())), account.amount, fonts::h1(),
           Qt::AlignRight);
    if (account.info)
        place(this, QRect(side, infoTop, width, infoHeight), *account.info, fonts::body2R(), palette::Text::error);
}

ForeignCurrencyTransferView::ForeignCurrencyTransferView(QSize size, const ForeignCurrencyTransfer &transfer,
                                                         QWidget *parent)
    : Box(parent)
{
    resize(size);
    const int width = size.width() - 2 * side;
    const int title = line(fonts::bodyL());
    const int value = line(fonts::bodyM());
    // The two rules are rows of height 1, at indices 2 and 5, so the same squeezing moves them
    // along with the texts. The eight gaps add up to 62 pixels; a row added here shifts the
    // indices used below.
    const QList<int> tops = stack({title, 2 * value, 1, title, value, 1, title, 2 * value},
                                  {side, 2, 10, 10, 2, 10, 10, 2}, size.height() - 8);
    place(this, QRect(side, tops[0], width, title), transfer.fromAccountTitle, fonts::bodyL(), palette::Text::primary);
    // Name and number are one label of two lines, which is why its row is reserved with twice the
    // line height.
    place(this, QRect(side, tops[1], width, 2 * value), transfer.fromAccountName + '\n' + transfer.fromAccountNumber,
          fonts::bodyM(), palette::Text::primary, Qt::AlignLeft, 2);
    pill(this, QRect(side, tops[2], width, 1), palette::Contents::bgGray, 0);
    place(this, QRect(side, tops[3], width, title), transfer.amountType, fonts::bodyL(), palette::Text::primary);
    const int codeWidth = std::min(width / 3, textWidth(transfer.currencyCode, fonts::bodyM()) + 6);
    place(this, QRect(side, tops[4], codeWidth, value), transfer.currencyCode, fonts::bodyM(), palette::Text::primary);
    amount(this, QRect(side + codeWidth, tops[4], width - codeWidth, value), transfer.amount, fonts::bodyM(),
           Qt::AlignRight);
    pill(this, QRect(side, tops[5], width, 1), palette::Contents::bgGray, 0);
    place(this, QRect(side, tops[6], width, title), transfer.toAccountTitle, fonts::bodyL(), palette::Text::primary);
    place(this, QRect(side, tops[7], width, 2 * value), transfer.toAccountName + '\n' + transfer.toAccountNumber,
          fonts::bodyM(), palette::Text::primary, Qt::AlignLeft, 2);
}

CreditCardDiscountView::CreditCardDiscountView(QSize size, const CreditCardDiscount &discount, QWidget *parent)
    : Box(parent)
{
    resize(size);
    // Room for two lines is always reserved at the foot, even for a short text, so the picture's
    // size does not depend on the wording. With a height of 200 and lines of 20 the picture covers
    // 12 to 144 and the text 152 to 192.
    const int textHeight = 2 * line(fonts::body2M());
    auto *picture = new ImageView(this);
    picture->setGeometry(side, 12, size.width() - 2 * side, size.height() - textHeight - 28);
    picture->setContentMode(ContentMode::scaleAspectFit);
    showFlag(picture, discount.cardImageName);
    place(this, QRect(side, size.height() - textHeight - 8, size.width() - 2 * side, textHeight), discount.discountText,
          fonts::body2M(), palette::Text::primary, Qt::AlignHCenter, 2);
}

StockInfoView::StockInfoView(QSize size, const StockInfo &stock, QWidget *parent) : Box(parent)
{
    resize(size);
    // The picture is made first so that the texts stand on top of it. Only a bundled one is used
    // here; an unknown name leaves the background empty and does not start a download.
    auto *picture = new ImageView(this);
    picture->setGeometry(rect());
    picture->setContentMode(ContentMode::scaleToFill);
    if (Image::exists(stock.imageName))
        picture->setImage(Image::named(stock.imageName));
    // The texts end at three fifths of the width, which leaves the right part of the artwork free:
    // at 300 they run from 16 to 180.
    const int width = size.width() * 3 / 5 - side;
    // A missing text is measured with its fallback font, so its row stays reserved and the others
    // do not move up.
    const auto height = [](const std::optional<TextInputMode> &mode, const QFont &fallback) {
        return fonts::lineHeight(mode ? mode->font() : fallback);
    };
    const QList<int> tops = stack({height(stock.name, fonts::bodyM()), height(stock.date, fonts::footNoteR()),
                                   height(stock.price, fonts::h1()), height(stock.fluctuation, fonts::body2M()),
                                   height(stock.hiLo, fonts::footNoteR())},
                                  {14, 0, 8, 0, 6}, size.height() - 10);
    // The order has to match the heights given to stack() and the fallbacks below, since one index
    // reads all three. The pointers refer into the caller's object and are used only within this
    // constructor.
    const std::optional<TextInputMode> *modes[] = {&stock.name, &stock.date, &stock.price, &stock.fluctuation,
                                                   &stock.hiLo};
    const QFont fallbacks[] = {fonts::bodyM(), fonts::footNoteR(), fonts::h1(), fonts::body2M(), fonts::footNoteR()};
    for (int index = 0; index < 5; ++index) {
        placeMode(this, QRect(side, tops[index], width, height(*modes[index], fallbacks[index])), *modes[index]);
    }
}

FundView::FundView(QSize size, const DorvelCard &card, QWidget *parent) : Box(parent)
{
    resize(size);
    setBackgroundColor(palette::white);
    const int width = size.width();
    flag(this, QRect(side, side, 24, 24), card.cName.value_or(QString()).toLower());
    // The title starts without a frame because its height is known only once it is wrapped at its
    // final width. It gets at least the flag's 24 pixels, and everything below follows: a title 44
    // tall puts the rule at 16 + 44 + 10 = 70.
    auto *title =
        place(this, {}, card.cMessage.value_or(QString()), fonts::bodyM(), palette::Text::primary, Qt::AlignLeft, 0);
    const int titleWidth = width - 2 * side - 32;
    const int titleHeight = std::max(24, title->heightForWidth(titleWidth));
    title->setGeometry(side + 32, side, titleWidth, titleHeight);
    int y = side + titleHeight + 10;
    pill(this, QRect(side, y, width - 2 * side, 1), palette::Contents::bgGray, 0);
    y += 10;

    // Only the first entry is shown. With none, a blank one stands in: the labels are made with
    // empty texts and the chart stays where it is.
    const DorvelFundText figures =
        card.cFundTexts && !card.cFundTexts->isEmpty() ? card.cFundTexts->first() : DorvelFundText{};
    const auto text = [](const std::optional<QString> &value) { return value.value_or(QString()); };
    // At a width of 300 the columns are 130 wide and the right one starts at 154. The upright rule
    // at 150 then stands in the middle of the 8-pixel space between them.
    const int column = (width - 2 * side - 8) / 2;
    const QFont contentFont = fonts::kivraFont(fonts::KivraFont::medium, 20);
    place(this, QRect(side, y, column, line(fonts::body2L())), text(figures.lLabel), fonts::body2L(),
          palette::Text::primary, Qt::AlignHCenter);
    pill(this, QRect(side + column / 2 - 12, y + line(fonts::body2L()) + 1, 24, 3), palette::Contents::red, 2);
    amount(this, QRect(side, y + 24, column, line(contentFont)), text(figures.lContent), contentFont, Qt::AlignHCenter);
    place(this, QRect(side, y + 24 + line(contentFont), column, line(fonts::footNoteR())), text(figures.lSubContent),
          fonts::footNoteR(), palette::Text::gray1, Qt::AlignHCenter);
    const int right = side + column + 8;
    pill(this, QRect(right - 4, y + 4, 1, 72), palette::Contents::bgGray, 0);
    place(this, QRect(right, y, column, line(fonts::body2L())), text(figures.rLabel), fonts::body2L(),
          palette::Text::primary, Qt::AlignHCenter);
    // The right column is split again into two halves, each with a small caption and an amount
    // under it, on the same two baselines.
    const int half = column / 2;
    const int small = line(fonts::footNoteR());
    place(this, QRect(right, y + 22, half, small), text(figures.rContent1), fonts::footNoteR(), palette::Text::gray1,
          Qt::AlignHCenter);
    amount(this, QRect(right, y + 22 + small, half, line(fonts::bodyM())), text(figures.rContent2), fonts::bodyM(),
           Qt::AlignHCenter);
    place(this, QRect(right + half, y + 22, half, small), text(figures.rSubContent1), fonts::footNoteR(),
          palette::Text::gray1, Qt::AlignHCenter);
    amount(this, QRect(right + half, y + 22 + small, half, line(fonts::bodyM())), text(figures.rSubContent2),
           fonts::bodyM(), Qt::AlignHCenter);
    // The figures take a fixed 84 pixels whatever they contain, and the chart gets what remains. A
    // long title can use that up, hence the lower bound of 0 on the chart's height.
    y += 84;

    QList<double> rates;
    QStringList dates;
    for (const DorvelCParam &point : card.cParam.value_or(QList<DorvelCParam>())) {
        // A point without a rate is drawn as 0, and one without a date gets a blank label.
        // Skipping either would shift the dates against the curve.
        rates.append(point.rate.value_or(0));
        dates.append(point.date.value_or(QString()));
    }
    auto *chart = new LineChart(this);
    chart->setGeometry(8, y, width - 16, std::max(0, size.height() - y - 8));
    chart->setSeries({{rates, palette::Contents::red, false}});
    // The card may set the number of date labels, the axis levels and the decimals; these defaults
    // apply where it is silent.
    chart->setDateLabels(fundDateLabels(dates, card.cLvlCount.value_or(3)));
    chart->setValueAxis(card.cYLvlCount.value_or(4), card.cYDigit.value_or(2));
}

CountdownView::CountdownView(const DorvelCountdownCard &countdown, QWidget *parent) : Box(parent)
{
    using Layout = CountdownMessageLayout;
    resize(Layout::size);
    setCornerRadius(12);
    // One flag decides the artwork, the title's colour and whether days are shown at all: an
    // overdue card ends after its title.
    const bool isDate = countdown.isDue();
    auto *background = new ImageView(Image::named(isDate ? Layout::Image::date : Layout::Image::overdue), this);
    background->setContentMode(ContentMode::scaleToFill);
    background->setGeometry(rect());
    background->setCornerRadius(12);  // Its decorative circles run to the artwork's edge: the card's corners cut them.
    const int width = Layout::size.width() - 2 * side;
    place(this, QRect(side, 18, width, 2 * line(fonts::bodyR())), countdown.cdcTitle.value_or(QString()),
          fonts::bodyR(), isDate ? palette::Text::primary : palette::Text::error, Qt::AlignHCenter, 2);
    if (!isDate)
        return;
    const QFont digitFont = fonts::kivraFont(fonts::KivraFont::medium, 44);
    const QString digits = countdown.cdcDigit.value_or(QString());
    // The cap leaves room for the unit beside the digits, so a long number shrinks and does not
    // push the unit off the card.
    const int digitWidth = std::min(width - 40, textWidth(digits, digitFont) + 4);
    // Digits and unit are centred as a pair, with 24 pixels counted for the unit. The unit's box
    // then ends 6 pixels above the foot of the digits' line, which sets the small character low
    // beside the large ones.
    const int left = (Layout::size.width() - digitWidth - 24) / 2;
    amount(this, QRect(left, 78, digitWidth, line(digitFont)), digits, digitFont, Qt::AlignRight);
    place(this, QRect(left + digitWidth + 2, 78 + line(digitFont) - 30, 24, 24), "天", fonts::bodyR(),
          palette::Text::primary);
}

// The view that draws each body of CustomType from the card's size and the body, one line a body. Only declared: the
// type is all that is read. A body with none, and no bodyView() of its own below, stops the build at the call of
// viewOf(), which names the body's type.
namespace views {
StockInfoView *viewOf(const StockInfo &);
ForeignExchangeView *viewOf(const ConversionRate &);
ForeignExchangeView *viewOf(const ExchangeRate &);
ForeignExchangeView *viewOf(const CardOffer &);
AccountInfoView *viewOf(const AccountInfo &);
ForeignCurrencyTransferView *viewOf(const ForeignCurrencyTransfer &);
CreditCardDiscountView *viewOf(const CreditCardDiscount &);
}  // namespace views

namespace {

// The general case. For the two bodies with an overload of their own below, that overload wins,
// because C++ prefers a plain function over a template that matches equally well.
template <class Body>
QWidget *bodyView(const Body &body, QSize size, QWidget *parent)
{
    using View = std::remove_pointer_t<decltype(views::viewOf(body))>;
    // For the three kinds of rates the body turns into the variant ForeignExchangeView::Layout in
    // this call; the other views take it as it is.
    return new View(size, body, parent);
}

// The two bodies whose views take something else than the card's size and the body.
QWidget *bodyView(const TrendBody &trend, QSize size, QWidget *parent)
{
    // The height offered is ignored: a trend's height follows from its width alone, so its
    // proportions hold in any area.
    return new TrendView(QSize(size.width(), int(size.width() * TrendLayout::scaleOfHeight)), trend, parent);
}

QWidget *bodyView(const FundBody &fund, QSize size, QWidget *parent)
{
    return new FundView(size, fund.card, parent);
}

}  // namespace

// The result belongs to the parent and is not shown yet. Qt leaves a child added to a visible
// parent hidden, so the caller has to call show().
QWidget *makeBody(const CustomType &type, QSize size, QWidget *parent)
{
    return std::visit([&](const auto &body) { return bodyView(body, size, parent); }, type);
}

}  // namespace kivra
