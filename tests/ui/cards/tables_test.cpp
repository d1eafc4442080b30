#include "sample_cards.h"
#include "support/fixture.h"
#include "ui/cards/card_cell.h"
#include "ui/cards/card_heights.h"
#include "ui/cards/card_types.h"
#include "ui/kit/layout_tables.h"

namespace kivra::test {
namespace {

std::string nameOf(const SampleCard &sample)
{
    return "card type " + sample.card.cTextType.value_or("(none)").toStdString() + " of the sample " +
           sample.sample.toStdString();
}

/// A card type that the chat knows shows something, and the gallery shows it: a type added to the table without a
/// body and without rows, or without a sample, fails here by its name.
TEST(CardTables, EveryCardTypeHasASampleThatShowsItsRowsOrItsBody)
{
    const QList<SampleCard> samples = sampleCards();
    for (const QString &type : cardTypes().keys()) {
        int shown = 0;
        for (const SampleCard &sample : samples) {
            if (sample.card.cTextType != type)
                continue;
            ++shown;
            const bool hasTop =
                !std::holds_alternative<HiddenTop>(planTop(sample.card, NetworkEnvironment::transfer).layout);
            EXPECT_TRUE(middleRowCount(sample.card) > 0 || hasTop)
                << nameOf(sample) << " shows neither rows nor a body";
        }
        EXPECT_GT(shown, 0) << "card type " << type.toStdString() << " has no sample reply";
    }
}

TEST(CardTables, EveryHeaderKindHasASample)
{
    const QList<SampleCard> samples = sampleCards();
    for (const qint64 kind : headerKinds().keys()) {
        EXPECT_TRUE(std::ranges::any_of(samples,
                                        [&](const SampleCard &sample) {
                                            return sample.card.cImageData &&
                                                   sample.card.cImageData->cImageTextType == kind;
                                        }))
            << "header kind " << kind << " has no sample reply";
    }
}

class CardRowsDrawn : public Fixture {};

/// The height that a card keeps for its rows is the height that its rows are drawn at: no blank space under them,
/// and none cut, in every row style that the samples show and in the rows that stretch a measure.
TEST_F(CardRowsDrawn, InExactlyTheRoomThatTheCardsHeightKeepsForThem)
{
    QList<SampleCard> cards = sampleCards();
    const auto card = [](const char *json) { return SampleCard{"(made here)", json::decodeBytes<DorvelCard>(json)}; };
    cards += {
        // A serial beside its label, which the gap gives way to rather than break it.
        card(R"({"cWidth":"card","cTextType":"26","cTexts":[{"cLabel":"交易序號","cText":"FX20240520103201"}]})"),
        card(R"({"cWidth":"card","cTextType":"1","cTexts":[{"cLabel":"帳號","cText":"0123456789012345"}]})"),
        // A label too wide for its column, which the row keeps to one line.
        card(R"({"cWidth":"card","cTextType":"27","fxTexts":[{"rateDateLabel":"牌告時間","rateDate":"2024/05/20"}],
                 "cTexts":[{"cLabel":"非常非常長的一個帳戶名稱標籤","cText":"1,000","cDesc":"說明"}]})"),
        card(R"({"cWidth":"card","cTextType":"5","cTitle":"標題","cTexts":[]})"),
    };
    int checked = 0;
    for (const SampleCard &sample : cards) {
        CardCell cell;
        cell.configure(sample.card, 0, std::nullopt, nullptr, NetworkEnvironment::transfer, {});
        const QWidget *middle = nullptr;
        int end = 0;
        for (QWidget *child : cell.findChildren<QWidget *>()) {
            if (dynamic_cast<MiddleRowView *>(child) && !child->isHidden()) {
                middle = child->parentWidget();
                end = std::max(end, child->geometry().bottom() + 1);
            }
        }
        if (!middle)
            continue;
        ++checked;
        EXPECT_EQ(middle->height(), end + GeneralCellLayout::middleTableViewPadding.bottom()) << nameOf(sample);
    }
    EXPECT_GE(checked, 30);
}

}  // namespace
}  // namespace kivra::test
