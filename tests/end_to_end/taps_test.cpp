#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"
#include "conversation/form_kind.h"
#include "ui/chat/input_bar_controller.h"
#include "ui/forms/choice_lists/choice_row.h"
#include "ui/forms/custom_table_view.h"
#include "ui/forms/document/document_view.h"
#include "ui/forms/drop_down/drop_down_list.h"
#include "ui/kit/button.h"
#include "ui/kit/scroll_view.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWindow>
#include <QtTest/qtestmouse.h>

namespace kivra::test {
namespace {

const bank::SampleReplies &samples()
{
    static const bank::SampleReplies all = bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder());
    return all;
}

/// The samples whose reply opens a form sheet, each with the record that opens it.
QList<std::pair<QString, DorvelContent>> formSamples()
{
    QList<std::pair<QString, DorvelContent>> found;
    for (const QString &name : samples().names()) {
        for (const QJsonValue item : samples().named(name)->envelope.value("content").toArray()) {
            if (formKindOf(item.toObject().value("widget").toString())) {
                found.append({name, json::decode<DorvelContent>(item)});
                break;
            }
        }
    }
    return found;
}

/// A box that opens a list under itself: a button with the arrow at its end.
bool isDropDownBox(const QWidget *view)
{
    const auto *button = dynamic_cast<const Button *>(view);
    return button && button->findChild<QWidget *>("arrow", Qt::FindDirectChildrenOnly);
}

QList<Button *> dropDownBoxes(const QWidget *sheet)
{
    QList<Button *> boxes;
    for (auto *button : sheet->findChildren<Button *>()) {
        if (isDropDownBox(button) && button->isVisible())
            boxes << button;
    }
    return boxes;
}

/// The samples whose sheet holds a drop-down box, found by opening each form's sheet out of sight.
QStringList dropDownSamples()
{
    QStringList found;
    QWidget place;
    place.resize(375, 812);
    for (const auto &[name, record] : formSamples()) {
        const FormKindRow *row = formKindOf(record.widget.value_or(QString()));
        std::unique_ptr<CustomTableView> sheet(CustomTableView::open(&place, row->kind, record));
        if (!sheet)
            continue;
        const QList<Button *> boxes = sheet->findChildren<Button *>();
        if (std::ranges::any_of(boxes, isDropDownBox))
            found << name;
    }
    return found;
}

/// Whether the customer can see the whole view and tap it: it lies inside the window and every scroll view around
/// it, and nothing covers its middle.
bool isInSight(const QWidget *view)
{
    const QWidget *window = view->window();
    if (!view->isVisible() || !window->rect().contains(QRect(view->mapTo(window, QPoint()), view->size())))
        return false;
    for (const QWidget *around = view->parentWidget(); around; around = around->parentWidget()) {
        if (qobject_cast<const ScrollView *>(around) &&
            !around->rect().contains(QRect(view->mapTo(around, QPoint()), view->size())))
            return false;
    }
    const QWidget *onTop = window->childAt(view->mapTo(window, view->rect().center()));
    return onTop == view || view->isAncestorOf(onTop);
}

/// A press and release at a point of the window, on whatever lies there now.
void tapAt(QWidget *window, QPoint point)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
    pumpEvents();
}

class TapsInTheChat : public ChatFixture {
public:
    /// Opens the chat, and counts from then on each time that the customer asks for the microphone.
    void openCounting()
    {
        open();
        QObject::connect(&chat()->inputBar(), &InputBarController::voiceWanted, [this] { ++voiceRequests; });
    }

    CustomTableView *sheet() const { return visibleView<CustomTableView>(window.get()); }
    BaseAccessoryView *bar() const { return chat()->inputBar().baseAccessoryView(); }

    /// The sample's reply is delivered, and the sheet that it opens has slid up; null when none opens.
    CustomTableView *deliverForm(const QString &name)
    {
        deliverSample(name);
        // A notice's pages are measured before its sheet opens.
        (void)waitUntil(
            [&] {
                advance(100ms);
                return sheet() && !sheet()->isLeaving();
            },
            5s);
        advance(1s);
        return sheet();
    }

    /// Does what little makes the sheet's main button take a tap: the first choice of a list, or a document read to
    /// its end.
    void makeReady(CustomTableView *form)
    {
        if (form->bottomBtn()->isEnabled())
            return;
        if (auto *document = form->findChild<DocumentView *>(); document && document->isVisible()) {
            (void)waitUntil([&] { return document->pageCount() > 0; }, 10s);
            for (int turn = 0; turn < 50 && !form->bottomBtn()->isEnabled(); ++turn) {
                wheel(document, {0, -20});
                advance(100ms);
            }
            return;
        }
        // A choice row is known by its type alone: it declares no meta-object of its own for findChildren to go by.
        for (QWidget *view : form->accountTableView()->findChildren<QWidget *>()) {
            auto *choice = dynamic_cast<ChoiceRow *>(view);
            if (choice && choice->isVisible() && choice->isEnabled() && !choice->isChosen()) {
                click(choice);
                advance(500ms);
                return;
            }
        }
    }

    int voiceRequests = 0;

    /// The messages that the bank received that hold the text.
    qsizetype sentWith(const QString &text)
    {
        return std::ranges::count_if(sentMessages(), [&](const QJsonObject &message) {
            return QString::fromUtf8(QJsonDocument(message).toJson()).contains(text);
        });
    }
};

class DropDownsAtWidth : public TapsInTheChat, public testing::WithParamInterface<QSize> {};

TEST_P(DropDownsAtWidth, EveryDropDownOpensWithItsFirstChoicesInSightAndTakingATap)
{
    window->resize(GetParam());
    open();
    const QStringList names = dropDownSamples();
    ASSERT_THAT(names, Not(IsEmpty()));
    for (const QString &name : names) {
        CustomTableView *form = deliverForm(name);
        ASSERT_TRUE(form) << name.toStdString();
        int opened = 0;
        // Filled from the top, as a customer does: a box may wait for the one above it.
        for (int index = 0; index < dropDownBoxes(form).size(); ++index) {
            Button *box = dropDownBoxes(form)[index];
            const std::string where =
                name.toStdString() + ", box " + std::to_string(index) + " " + box->accessibleName().toStdString();
            if (!box->isEnabled())
                continue;
            click(box);  // Brought into sight first, as the customer scrolls to it.
            DropDownList *list = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    advance(50ms);
                    list = visibleView<DropDownList>(form);
                    return list && !list->rowTexts().isEmpty();
                },
                10s))
                << where << ": no list opens";
            ++opened;
            advance(1s);  // Its scroll.
            QList<QWidget *> rows = list->findChildren<QWidget *>();
            rows.removeIf(
                [](const QWidget *row) { return !dynamic_cast<const ChoiceRow *>(row) || !row->isVisible(); });
            ASSERT_THAT(rows, Not(IsEmpty())) << where;
            std::ranges::stable_sort(rows, {}, [](const QWidget *row) { return row->y(); });
            for (const QWidget *row : rows.mid(0, 2))
                EXPECT_TRUE(isInSight(row)) << where << ": " << row->accessibleName().toStdString() << " out of sight";
            if (!isInSight(rows.first()))
                return;
            const QString before = box->title();
            tapAt(window.get(), rows.first()->mapTo(window.get(), rows.first()->rect().center()));
            advance(500ms);
            EXPECT_FALSE(list->isVisible()) << where;
            EXPECT_NE(box->title(), before) << where << ": the tap chose nothing";
        }
        EXPECT_GT(opened, 0) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, DropDownsAtWidth, testing::Values(QSize(320, 568), QSize(375, 667), QSize(430, 932)),
                         [](const testing::TestParamInfo<QSize> &info) {
                             return "Width" + std::to_string(info.param.width());
                         });

TEST_F(TapsInTheChat, APressJustAfterASheetsButtonFallsOnNothing)
{
    openCounting();
    QStringList pressed;
    for (const auto &[name, record] : formSamples()) {
        for (const bool left : {true, false}) {
            for (const Duration gap : {0ms, 50ms}) {
                CustomTableView *form = deliverForm(name);
                if (!form)
                    break;
                makeReady(form);
                Button *button = left ? form->bottomLeftBtn() : form->bottomBtn();
                if (!button->isVisible() || !button->isEnabled())
                    break;
                const std::string what = name.toStdString() + " " + button->title().toStdString() + " after " +
                                         std::to_string(gap.count()) + " ms";
                pressed << button->title();
                const qsizetype sent = sentMessages().size();
                const QPoint place = button->mapTo(window.get(), button->rect().center());
                tapAt(window.get(), place);
                advance(gap);
                tapAt(window.get(), place);
                advance(2s);  // The slide, the bar back, and what the form sends.
                waitForAnswers();
                EXPECT_EQ(std::exchange(voiceRequests, 0), 0) << what << ": the microphone was asked for";
                EXPECT_EQ(bar()->accessoryTypes(), AccessoryViewTypes::switcher) << what;
                const QWidget *focused = QApplication::focusWidget();
                EXPECT_FALSE(focused && bar()->isAncestorOf(focused)) << what << ": the bar has the keyboard";
                EXPECT_LE(sentMessages().size() - sent, 1) << what;
                if (bar()->accessoryTypes() != AccessoryViewTypes::switcher) {  // For the next one.
                    chat()->inputBar().showSwitcher();
                    advance(1s);
                }
            }
        }
    }
    for (const QString title : {"確認轉出帳戶", "送出", "我知道了", "返回", "取消上傳", "同意"})
        EXPECT_THAT(pressed, Contains(title));
}

TEST_F(TapsInTheChat, ADoubleTapOnSendSendsOnceAndStartsNoVoice)
{
    openCounting();
    click(window.get(), "鍵盤輸入");
    advance(1s);
    type("營業時間");
    doubleClick(findView(window.get(), "傳送"));
    advance(1s);
    waitForAnswers();
    EXPECT_EQ(voiceRequests, 0);
    EXPECT_NE(bar()->accessoryTypes(), AccessoryViewTypes::voice);
    EXPECT_EQ(sentWith("營業時間"), 1);
    EXPECT_EQ(bubbles().count("> 營業時間"), 1);
}

TEST_F(TapsInTheChat, ADoubleTapOnSkipOnlySkips)
{
    open();
    deliverSample("nickname");
    const qsizetype sent = sentMessages().size();
    doubleClick(findView(window.get(), "跳過"));
    advance(1s);
    waitForAnswers();
    EXPECT_EQ(sentMessages().size(), sent);
    ASSERT_THAT(visibleTexts(window.get()), Contains("開始聊天"));
    click(window.get(), "開始聊天");
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return sentMessages().size() == sent + 1; }));
    EXPECT_EQ(sentMessages().last().value("parameter").toObject().value("sendType"), "2");
}

TEST_F(TapsInTheChat, ADoubleTapOnConfirmExchangeMakesOneExchange)
{
    open();
    say("換匯試算");
    polls(1);
    QWidget *confirm = findView(window.get(), "確認換匯");
    ASSERT_TRUE(confirm);
    doubleClick(confirm);
    advance(1s);
    waitForAnswers();
    polls(2);
    EXPECT_EQ(sentWith("確認換匯"), 1);
}

}  // namespace
}  // namespace kivra::test
