#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"
#include "conversation/form_kind.h"
#include "ui/cards/card_cell.h"
#include "ui/cards/card_strip.h"
#include "ui/chat/transcript_controller.h"
#include "ui/forms/custom_table_view.h"
#include "ui/kit/label.h"

#include <QJsonArray>

namespace kivra::test {
namespace {

/// The samples of which an item of the reply passes the test.
QStringList samplesWith(const std::function<bool(const QJsonObject &item)> &test)
{
    const bank::SampleReplies replies = bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder());
    QStringList names;
    for (const QString &name : replies.names()) {
        const QJsonArray items = replies.named(name)->envelope.value("content").toArray();
        if (std::ranges::any_of(items, [&](const QJsonValue &item) { return test(item.toObject()); }))
            names << name;
    }
    return names;
}

QStringList samplesWithCards()
{
    return samplesWith([](const QJsonObject &item) { return item.contains("cards"); });
}

QStringList samplesOpeningASheet()
{
    return samplesWith([](const QJsonObject &item) { return formKindOf(item.value("widget").toString()) != nullptr; });
}

bool differs(QColor a, QColor b)
{
    constexpr int tolerance = 8;
    return std::abs(a.red() - b.red()) > tolerance || std::abs(a.green() - b.green()) > tolerance ||
           std::abs(a.blue() - b.blue()) > tolerance;
}

/// Whether a row of the picture, between these columns, holds anything but the ground.
bool hasInk(const QImage &picture, int y, int left, int right, QColor ground)
{
    for (int x = left; x < right; ++x) {
        if (differs(picture.pixelColor(x, y), ground))
            return true;
    }
    return false;
}

/// How many rows of the card's own ground lie under the last thing that it shows: a text, a line, a picture.
int blankUnderLastContent(CardCell &cell)
{
    const QImage picture = cell.grab(QRect(0, 0, cell.width(), cell.cardHeight())).toImage();
    constexpr int corner = 12;  // The chat shows through the rounded corners.
    const int bottom = picture.height() - 1;
    const QColor ground = picture.pixelColor(picture.width() / 2, bottom - 1);
    int y = bottom - 1;
    while (y > 0 && !hasInk(picture, y, corner, picture.width() - corner, ground))
        --y;
    return bottom - y;
}

/// The card strips on screen, each with the sample that brought it.
class StripsAtWidth : public ChatFixture, public testing::WithParamInterface<int> {
public:
    /// Brings each sample with cards into one chat at the width, and has each strip on screen looked at as it comes.
    void walk(const std::function<void(const QString &sample, const CardStrip &strip)> &look)
    {
        window->resize(GetParam(), window->height());
        open();
        const QStringList samples = samplesWithCards();
        ASSERT_GE(samples.size(), 30);
        MessageCollectionView *list = chat()->transcript().messageCollectionView();
        for (const QString &sample : samples) {
            const QList<RowId> before = list->rows();
            deliverSample(sample);
            waitForAnswers();  // Pictures that load.
            advance(1s);
            for (const RowId row : list->rows()) {
                if (before.contains(row))
                    continue;
                list->scrollToRow(row);
                pumpEvents();
                const QWidget *cell = list->cellOf(row);
                for (const CardStrip *strip : cell ? cell->findChildren<CardStrip *>() : QList<CardStrip *>()) {
                    if (strip->isVisible())
                        look(sample, *strip);
                }
            }
        }
    }

    /// A view's rectangle in the window, less what the views around it cut off.
    QRect shownInWindow(const QWidget *view) const
    {
        QRect shown(view->mapTo(window.get(), QPoint()), view->size());
        for (const QWidget *around = view->parentWidget(); around && around != window.get();
             around = around->parentWidget())
            shown &= QRect(around->mapTo(window.get(), QPoint()), around->size());
        return shown & window->rect();
    }
};

// A card ends a little under its last text or button, however much taller the strip's other cards are: a short card
// padded down to a tall one's height shows an empty band that reads as something missing.
TEST_P(StripsAtWidth, NoCardEndsFarUnderItsLastContent)
{
    constexpr int mostBlank = 24;  // A button's own margin under its title, and a little more.
    QSet<QString> tooLow;
    walk([&](const QString &sample, const CardStrip &strip) {
        for (qsizetype index = 0; index < strip.templateType().cards.size(); ++index) {
            strip.list()->showRowNow(static_cast<RowId>(index));
            pumpEvents();
            CardCell *cell = strip.cellOf(index);
            if (!cell)
                continue;
            const int blank = blankUnderLastContent(*cell);
            if (blank > mostBlank)
                tooLow << QString("%1 card %2: %3 px").arg(sample).arg(index).arg(blank);
        }
        strip.list()->scrollTo(0);
        pumpEvents();
    });
    EXPECT_THAT(QStringList(tooLow.begin(), tooLow.end()), IsEmpty());
}

// At rest, a strip of several cards shows the edge of its second card at the screen's side, so that a customer sees
// that there are more: three accounts must not look like one.
TEST_P(StripsAtWidth, EveryStripOfSeveralCardsShowsTheNextCardsEdge)
{
    QSet<QString> hidden;
    int strips = 0;
    walk([&](const QString &sample, const CardStrip &strip) {
        if (strip.templateType().cards.size() < 2 || strip.list()->offset() != 0)
            return;
        ++strips;
        CardCell *next = strip.cellOf(1);
        const QRect shown = next ? shownInWindow(next) : QRect();
        if (shown.width() < 2) {
            hidden << QString("%1: no edge of the second card").arg(sample);
            return;
        }
        // Where it shows, it is drawn: the window there shows what the card itself draws.
        const QImage picture = window->grab().toImage();
        const QImage card = next->grab(QRect(0, 0, next->width(), next->cardHeight())).toImage();
        const QPoint origin = next->mapTo(window.get(), QPoint());
        const int x = shown.left() + 1;
        const int top = std::max(shown.top(), origin.y());
        const int bottom = std::min(shown.bottom(), origin.y() + card.height() - 1);
        int same = 0;
        for (int y = top; y <= bottom; ++y)
            same += differs(picture.pixelColor(x, y), card.pixelColor(x - origin.x(), y - origin.y())) ? 0 : 1;
        if (bottom <= top || same < (bottom - top + 1) * 9 / 10)
            hidden << QString("%1: the second card's edge at %2 is not drawn").arg(sample).arg(x);
    });
    EXPECT_GE(strips, 5);
    EXPECT_THAT(QStringList(hidden.begin(), hidden.end()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Phones, StripsAtWidth, testing::Values(320, 375, 430),
                         [](const testing::TestParamInfo<int> &info) { return "Width" + std::to_string(info.param); });

/// The lines of a picture of text on one ground, as the rows where each begins and ends.
QList<std::pair<int, int>> linesOf(const QImage &picture)
{
    const QColor ground = picture.pixelColor(1, 1);
    QList<std::pair<int, int>> lines;
    bool inLine = false;
    for (int y = 0; y < picture.height(); ++y) {
        const bool ink = hasInk(picture, y, 0, picture.width(), ground);
        if (ink && !inLine)
            lines.append({y, y});
        if (ink)
            lines.last().second = y;
        inLine = ink;
    }
    return lines;
}

class SheetsOfSamples : public ChatFixture, public testing::WithParamInterface<QString> {};

// The bank's notices come with paragraphs and line breaks of their own; whatever they hold, the sheet leaves one
// empty line at most between two paragraphs, as a printed page would.
TEST_P(SheetsOfSamples, NoTextOfTheSheetLeavesMoreThanOneEmptyLineBetweenItsParagraphs)
{
    open();
    deliverSample(GetParam());
    waitForAnswers();
    advance(1s);
    const CustomTableView *sheet = visibleView<CustomTableView>(window.get());
    ASSERT_TRUE(sheet);
    for (QWidget *view : sheet->findChildren<QWidget *>()) {
        auto *label = dynamic_cast<Label *>(view);
        if (!label || !label->isVisible() || label->text().count('\n') < 2)
            continue;
        const QList<std::pair<int, int>> lines = linesOf(label->grab().toImage());
        if (lines.size() < 3)
            continue;
        // The usual step from a line to the next; one empty line makes a step of two, two make three.
        QList<int> steps;
        int widestGap = 0;
        for (qsizetype index = 1; index < lines.size(); ++index) {
            steps << lines[index].first - lines[index - 1].first;
            widestGap = std::max(widestGap, lines[index].first - lines[index - 1].second - 1);
        }
        std::ranges::sort(steps);
        const int step = steps[steps.size() / 2];
        EXPECT_LT(widestGap, 2 * step) << label->text().left(40).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, SheetsOfSamples, testing::ValuesIn(samplesOpeningASheet()),
                         [](const testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

}  // namespace
}  // namespace kivra::test
