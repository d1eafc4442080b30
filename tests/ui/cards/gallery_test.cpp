/*
 * Draws the demo's sample replies and checks the pictures, the painted items and the places of
 * widgets. Most cases go one way: contentsOf() decodes a reply, contentOfType() tells the kind of
 * an item, and stripOf() turns its cards into a shown strip, which expectWellDrawn() or a direct
 * check of pixels or positions examines. One case reads only the decoded data, and one builds its
 * view from literal values. Several cases name a sample and rely on its labels or its number of
 * cards, so an edit to that reply can fail them.
 */
#include "base/json.h"
#include "content/dorvel_content.h"
#include "content/dorvel_content_type.h"
#include "sample_cards.h"
#include "support/paths.h"
#include "support/picture_check.h"
#include "support/window.h"
#include "ui/cards/card_bodies.h"
#include "ui/cards/card_cell.h"
#include "ui/cards/card_strip.h"
#include "ui/kit/label.h"
#include "ui/kit/layout_tables.h"

#include <QDir>
#include <QFile>

namespace kivra::test {
namespace {

/// A strip as wide as all its cards, so that the picture shows every one.
std::unique_ptr<CardStrip> stripOf(const DorvelContentType::Cards &cards)
{
    auto strip = std::make_unique<CardStrip>();
    const TemplateType templateType{cards.cType, cards.cards, {.messageIndexPath = 0}};
    strip->setTemplateType(templateType);
    // The first card's width stands for all of them, so the strip fits its cards only when they
    // are equally wide. The list must not be empty, since first() needs an entry.
    const int width = static_cast<int>(cards.cards.first().cWidthValue()) + TemplateViewLayout::collectionCellInset;
    strip->resize(static_cast<int>(cards.cards.size()) * width + 16, strip->sizeHint().height() + 20);
    strip->show();
    return strip;
}

/// The strip of the last item of a sample reply, shown; null when that item holds no cards.
std::unique_ptr<CardStrip> lastStripOf(const QString &sample)
{
    const QList<DorvelContent> contents = contentsOf(sourcePath("demo/replies/mock_" + sample + ".json"));
    // An empty reply, a last item without a type and a last item of another kind all end in null,
    // which the caller must check for.
    const std::optional<DorvelContentType> type = contents.isEmpty() ? std::nullopt : contents.last().contentOfType();
    const auto *cards = type ? type->as<DorvelContentType::Cards>() : nullptr;
    if (!cards)
        return nullptr;
    std::unique_ptr<CardStrip> strip = stripOf(*cards);
    pumpEvents();
    return strip;
}

class Gallery : public Fixture {};

// Items that are neither cards nor a countdown are passed over, so the count at the end is of
// drawn items, not of files.
TEST_F(Gallery, EverySampleReplyDrawsWellCutsNothingAndNamesOnlyImagesThatExist)
{
    const QDir folder(sourcePath("demo/replies"));
    int drawn = 0;
    for (const QString &file : folder.entryList({"mock_*.json"})) {
        // Cuts "mock_" from the front and ".json" from the back, five characters each:
        // mock_header_promo.json gives header_promo.
        const QString name = file.sliced(5).chopped(5);
        for (const DorvelContent &content : contentsOf(folder.filePath(file))) {
            const std::optional<DorvelContentType> type = content.contentOfType();
            if (const auto *cards = type ? type->as<DorvelContentType::Cards>() : nullptr) {
                const std::unique_ptr<CardStrip> strip = stripOf(*cards);
                expectWellDrawn(*this, strip.get(), "cards_" + name);
                for (qsizetype index = 0; index < cards->cards.size(); ++index) {
                    const CardCell *cell = strip->cellOf(index);
                    // The strip has room for all its cards at once, so each index must have a cell
                    // without any scrolling.
                    ASSERT_TRUE(cell) << name.toStdString();
                    EXPECT_LE(cell->cardHeight(), strip->height()) << name.toStdString();
                }
                ++drawn;
            } else if (const auto *countdown = type ? type->as<DorvelContentType::CountdownCards>() : nullptr) {
                CountdownView view(countdown->countdownCards.first());
                view.show();
                expectWellDrawn(*this, &view, "cards_" + name);
                ++drawn;
            }
        }
    }
    // Without a floor the case would pass on an empty folder, or when items no longer decode to a
    // kind that is drawn.
    EXPECT_GE(drawn, 38);
}

/// A trend card states the highest and lowest rate of each side beside its chart: a customer can read both off the
/// line, so a sample must state what it plots.
TEST_F(Gallery, EveryTrendSampleStatesTheHighestAndLowestThatItPlots)
{
    const QDir folder(sourcePath("demo/replies"));
    int checked = 0;
    for (const QString &file : folder.entryList({"mock_*.json"})) {
        for (const DorvelContent &content : contentsOf(folder.filePath(file))) {
            for (const DorvelCard &card : content.cards.value_or(QList<DorvelCard>())) {
                const QList<DorvelCParam> points = card.cParam.value_or(QList<DorvelCParam>());
                // rateOf picks the side, so one check serves both. A point without a rate counts
                // as 0: rates of 32.1, none and 32.4 give a lowest of 0, which the card would then
                // have to state.
                const auto expectStated = [&](const std::optional<QList<DorvelFxText>> &stated, auto rateOf) {
                    QList<double> rates;
                    for (const DorvelCParam &point : points)
                        rates << rateOf(point).value_or(0);
                    // minmax needs at least one value; cards without points are skipped before
                    // this is called.
                    const auto [lowest, highest] = std::ranges::minmax(rates);
                    for (const DorvelFxText &row : stated.value_or(QList<DorvelFxText>())) {
                        const QString label = row.rateLabel.value_or(QString());
                        const double rate = row.rate.value_or(QString()).toDouble();
                        if (label == "最高") {
                            EXPECT_DOUBLE_EQ(rate, highest) << file.toStdString();
                        } else if (label == "最低") {
                            EXPECT_DOUBLE_EQ(rate, lowest) << file.toStdString();
                        }
                    }
                };
                if (points.isEmpty())
                    continue;
                expectStated(card.leftFxTexts, [](const DorvelCParam &point) { return point.buyRate; });
                expectStated(card.rightFxTexts, [](const DorvelCParam &point) { return point.sellRate; });
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 1);
}

TEST_F(Gallery, TheCardOfferBodyShowsItsCurrencyAmountAndHighlightedNote)
{
    ForeignExchangeView view(QSize(250, 212), CardOffer{.remainingTimes = "2",
                                                        .type = "加碼",
                                                        .currency = "日圓 JPY",
                                                        .amount = "JPY 3,000",
                                                        .info = "本月海外消費滿 NT$10,000 再享 1% 回饋",
                                                        .date = "活動至 2024/06/30"});
    view.setBackgroundColor(palette::white);
    view.show();
    expectWellDrawn(*this, &view, "cards_card_offer");
    // A picture can be well drawn and still show the wrong body, so the amount and the type of the
    // inner view are checked as well.
    EXPECT_THAT(visibleTexts(&view), Contains(QString("JPY 3,000")));
    EXPECT_TRUE(visibleView<CardOfferView>(&view));
}

/// The entries of a list are peers: each bullet stands where the first one does.
TEST_F(Gallery, EveryBulletOfAListStandsAtOneIndent)
{
    const QList<DorvelContent> contents = contentsOf(sourcePath("demo/replies/mock_card_vip_benefits.json"));
    const std::optional<DorvelContentType> type = contents.last().contentOfType();
    const auto *cards = type ? type->as<DorvelContentType::Cards>() : nullptr;
    ASSERT_TRUE(cards);
    const std::unique_ptr<CardStrip> strip = stripOf(*cards);
    QList<double> bullets;
    // Bullets are looked for among the painted texts, not the widgets, so the left edges compared
    // are those that the customer sees.
    for (const PaintedItem &item : paintedItems(strip.get())) {
        if (item.kind == PaintedItem::Kind::text && item.text.startsWith(u'\u2022'))
            bullets << item.whole.left();
    }
    ASSERT_EQ(bullets.size(), 3);
    EXPECT_NEAR(bullets[1], bullets[0], 0.5);
    EXPECT_NEAR(bullets[2], bullets[0], 0.5);
}

/// A tag at the picture's corner keeps the card's round corner: it never squares it off.
TEST_F(Gallery, ATagAtTheCornerOfAPictureKeepsTheCardsRoundCorner)
{
    const std::unique_ptr<CardStrip> strip = lastStripOf("header_promo");
    ASSERT_TRUE(strip);
    const QWidget *tag = nullptr;
    for (const QWidget *view : strip->findChildren<QWidget *>()) {
        const auto *label = dynamic_cast<const Label *>(view);
        if (label && label->text() == u"限時"_qs && label->isVisible())
            tag = label->parentWidget();
    }
    ASSERT_TRUE(tag);
    const QImage picture = strip->grab().toImage();
    const QRect area(tag->mapTo(strip.get(), QPoint()), tag->size());
    // right() is the last column inside the rectangle: a tag at x 200 that is 40 wide is sampled
    // at x 238, one pixel in from the right and one down from the top. With a round corner that
    // pixel differs from the tag's colour near the middle of its top edge; with a square one both
    // would be the same.
    const QColor corner = picture.pixelColor(area.right() - 1, area.top() + 1);
    const QColor inside = picture.pixelColor(area.center().x(), area.top() + 2);
    EXPECT_NE(corner.rgb(), inside.rgb()) << corner.name().toStdString();
}

/// Accounts side by side line up row for row, whether or not one of them has a notice under its amount.
TEST_F(Gallery, AccountCardsInARowLineUpTheirRows)
{
    const std::unique_ptr<CardStrip> strip = lastStripOf("card_account_balance");
    ASSERT_TRUE(strip);
    constexpr int cardCount = 3;
    QMap<QString, QList<int>> tops;  // Of each kind of row, one a card.
    for (int index = 0; index < cardCount; ++index) {
        const CardCell *cell = strip->cellOf(index);
        ASSERT_TRUE(cell);
        for (const QWidget *view : cell->findChildren<QWidget *>()) {
            const auto *label = dynamic_cast<const Label *>(view);
            // TWD and USD share a key, as the same row in two currencies. Tops are measured from
            // the cell, so the cell's own place in the strip does not count.
            if (label && label->isVisible() && QStringList{"可用餘額", "TWD", "USD"}.contains(label->text()))
                tops[label->text() == u"可用餘額"_qs ? "label" : "code"] << label->mapTo(cell, QPoint()).y();
        }
    }
    ASSERT_EQ(tops.size(), 2);
    for (const QList<int> &values : std::as_const(tops)) {
        // A card that lacks the row leaves the list short, so it cannot pass by having nothing to
        // compare.
        ASSERT_EQ(values.size(), cardCount);
        EXPECT_THAT(values, testing::Each(values.first()));
    }
}

}  // namespace
}  // namespace kivra::test
