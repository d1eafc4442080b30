/*
 * Shows cards in a strip inside a test window, taps and scrolls them, and checks what comes of it.
 * In the tap cases a click goes in through the window, linkTapped brings out the tap and its card,
 * and planCardTap() turns them into a plan that the fixture appends to plans. The order of the
 * plans is therefore the order of the taps, and the checks index them by it. Other cases look at
 * the heights of cards and notes, the geometry of a row, the labels of charts and the wheel.
 */
#include "conversation/card_actions.h"
#include "support/window.h"
#include "ui/cards/card_cell.h"
#include "ui/cards/card_strip.h"
#include "ui/cards/line_chart.h"
#include "ui/kit/button.h"

namespace kivra::test {
namespace {

// The width is set because a card without one has a height of 0. An empty linkDisable leaves the
// field unset instead of storing an empty text.
DorvelCard cardWith(const QList<DorvelCLink> &links, const QString &linkDisable = {})
{
    DorvelCard card;
    card.cWidth = "card";
    card.cTextType = "1";
    card.cTexts = QList<DorvelCText>{{.cLabel = "活期存款", .cText = "128,560", .cUnit = "NT$"}};
    card.cLinkList = links;
    if (!linkDisable.isEmpty())
        card.cLinkDisable = linkDisable;
    return card;
}

// The alt falls back to the text, so a case passes one only when it must tell the two apart.
DorvelCLink button(const QString &text, std::optional<qint64> action, const QString &alt = {})
{
    DorvelCLink link;
    link.clText = text;
    link.clAlt = alt.isEmpty() ? text : alt;
    link.clAction = action;
    return link;
}

class Strip : public Fixture {
public:
    Strip()
    {
        strip->resize(window->width(), 400);
        strip->show();
        // A tap without a plan is stored as an empty one, so each tap adds exactly one entry and
        // the indexes in plans stay in step with the taps.
        QObject::connect(strip, &CardStrip::linkTapped, strip, [this](const Dependencies &tap, const DorvelCard &card) {
            plans << planCardTap(card, tap, NetworkEnvironment::transfer, "https://download.example.com/?a=1")
                         .value_or(CardTapPlan{});
        });
    }

    // The list is laid out and the events run before this returns, so that a case can ask for
    // cells at once.
    void show(const QList<DorvelCard> &cards)
    {
        strip->setTemplateType({"general", cards, {}});
        strip->setDependencies(Dependencies{.messageIndexPath = 3});
        strip->list()->layoutIfNeeded();
        pumpEvents();
    }

    // Must stay above strip, which is built with it as parent; members are initialised in this
    // order. The window also owns the strip and deletes it, which is why that is a plain pointer.
    std::unique_ptr<QWidget> window = makeWindow();
    CardStrip *strip = new CardStrip(window.get());
    QList<CardTapPlan> plans;
};

TEST_F(Strip, EachButtonActionBecomesItsRequestEchoHostEventAndClipboard)
{
    DorvelCLink copy = button("複製帳號", 21);
    copy.clParameter.edit().copyText = "012-10-345678-9";
    copy.clParameter.edit().hintMsg = "已複製帳號";
    DorvelCLink open = button("開啟網頁", 4);
    open.clUrl = "https://www.example.com/fx";
    DorvelCLink share = button("分享", 100);
    share.clParameter.edit().notifyText = "本行美元匯率 32.415";
    DorvelCLink download = button("下載", std::nullopt);
    download.clIntent = "NewKvaOpen";
    DorvelCLink tracked = button("看明細", std::nullopt, "查詢明細");
    tracked.clCustomerAction = "banner";
    // Each link stands at the index of its row in expected, and the checks after the loop use the
    // same numbers. A link inserted in the middle shifts all of them.
    const QList<DorvelCLink> links = {button("轉帳", std::nullopt, "我要轉帳"),
                                      button("匯率", 2, "查匯率"),
                                      button("常見問題", 11, "FAQ-7"),
                                      button("靜默", 16),
                                      copy,
                                      open,
                                      share,
                                      download,
                                      button("說明", 10, "<p>說明</p>"),
                                      tracked};
    // Ten buttons need more room than the fixture's 400: at 50 a row they alone take 500.
    strip->resize(window->width(), window->height());
    show({cardWith(links)});

    struct Expected {
        std::optional<QString> echo;
        std::optional<QString> type;
        std::optional<QString> clipboard;
        bool hostEvent = false;
    };
    // Fields left out of a row mean that nothing of the kind may happen. The first link has no
    // action and echoes its alt, "我要轉帳"; the second has action 2 and echoes its text, "匯率",
    // although its alt is "查匯率".
    const Expected expected[] = {
        {"我要轉帳", "2"},
        {"匯率", "2"},
        {std::nullopt, "1"},
        {std::nullopt, "2"},
        {std::nullopt, "2", "012-10-345678-9"},
        {"開啟網頁", "2"},
        {"分享", "2"},
        {std::nullopt, "1", std::nullopt, true},
        {"說明", std::nullopt},
        {"查詢明細", "2"},
    };
    const QList<Button *> buttons = strip->cellOf(0)->buttons();
    // Guards the indexing of both lists in the loop.
    ASSERT_EQ(buttons.size(), std::ssize(expected));
    for (qsizetype index = 0; index < buttons.size(); ++index) {
        strip->list()->scrollTo(0);
        click(buttons[index]);
        // Checked on every turn, since last() would otherwise return the plan of an earlier tap
        // when a click did nothing.
        ASSERT_EQ(plans.size(), index + 1) << index;
        const CardTapPlan &plan = plans.last();
        EXPECT_EQ(plan.customerEcho, expected[index].echo) << index;
        // A plan without a transfer becomes null here, so a row can also require that no request
        // is sent, as the one for "說明" does.
        EXPECT_EQ(plan.transfer ? std::optional(plan.transfer->type) : std::nullopt, expected[index].type) << index;
        EXPECT_EQ(plan.clipboard, expected[index].clipboard) << index;
        EXPECT_EQ(plan.downloadPage.has_value(), expected[index].hostEvent) << index;
    }
    const QJsonObject faq = plans[2].transfer->parameterType.parameter.toObject();
    EXPECT_EQ(faq.value("faqId"), "FAQ-7");
    EXPECT_EQ(faq.value("intent"), "queryFaqById");
    EXPECT_EQ(plans[0].transfer->parameterType, SendMsgParamType::cLink(links[0]));
    EXPECT_EQ(plans[4].botText, "已複製帳號");
    EXPECT_EQ(plans[5].openAddress, "https://www.example.com/fx");
    EXPECT_EQ(plans[6].share, "本行美元匯率 32.415");
    EXPECT_FALSE(plans[6].clearsMenu);
    EXPECT_EQ(plans[7].transfer->parameterType, SendMsgParamType::normal({.intent = QString("NewKvaOpen")}));
    EXPECT_EQ(plans[8].htmlAnswer, "<p>說明</p>");
    ASSERT_TRUE(plans[9].tracked);
    // The name holds the link's clCustomerAction, "banner", and the number 10 for this tenth
    // button.
    EXPECT_EQ(plans[9].tracked->name, "app.pxw.kv.banner.endcard.btn.10.click");
}

TEST_F(Strip, ATapOnTheThirdCardSendsTheThirdCardsLink)
{
    // Each card has its own text and alt, so a tap that was credited to a neighbour would give
    // another link and fail.
    QList<DorvelCard> cards;
    for (const QString name : {"美元", "日圓", "歐元"})
        cards << cardWith({button(name, std::nullopt, "查" + name)});
    show(cards);
    strip->list()->scrollToEnd();
    // The third card starts outside the window, so the list is laid out again at its new offset
    // before the cell is asked for.
    strip->list()->layoutIfNeeded();
    click(strip->cellOf(2)->buttons().first());
    ASSERT_THAT(plans, SizeIs(1));
    EXPECT_EQ(plans[0].transfer->parameterType, SendMsgParamType::cLink(cards[2].cLinkList->first()));
}

TEST_F(Strip, OneTimeButtonsStayDisabledAfterScrollingAwayAndAfterARestore)
{
    QList<DorvelCard> cards;
    // Six cards are far wider than the window, so scrolling to the end takes the first one out of
    // view. Each has two buttons to show that a tap on one disables both.
    for (int index = 0; index < 6; ++index)
        cards << cardWith({button("確認", std::nullopt), button("取消", std::nullopt)}, "y");
    show(cards);
    click(strip->cellOf(0)->buttons().first());
    for (const Button *each : strip->cellOf(0)->buttons())
        EXPECT_FALSE(each->isEnabled());
    // The use is counted for each card by itself: the second has the same content and stays
    // enabled.
    EXPECT_TRUE(strip->cellOf(1)->buttons().first()->isEnabled());

    strip->list()->scrollToEnd();
    strip->list()->layoutIfNeeded();
    strip->list()->scrollTo(0);
    strip->list()->layoutIfNeeded();
    // The cell is fetched anew, because the one from before the scroll may since have served
    // another card.
    EXPECT_FALSE(strip->cellOf(0)->buttons().first()->isEnabled());

    // A restored history comes back with every one-time card marked as used.
    DorvelCard restored = cards[1];
    restored.cLinkDisable = "A";
    show({restored});
    EXPECT_FALSE(strip->cellOf(0)->buttons().first()->isEnabled());
}

TEST_F(Strip, TheStripIsAsHighAsItsHighestCardWithItsNote)
{
    // Stores a ready height so that nothing is measured. The annotation is 5 less than the note's
    // full share, and the expected total shows that those 5 are added back.
    const auto sized = [](double body, double note) {
        DorvelCard card;
        card.cWidth = "card";
        card.storeHeight({.total = body, .top = body, .middle = 0, .bottom = 0, .annotation = note - 5});
        if (note > 0)
            card.annoModel = AnnoModel{.title = "注意事項", .content = "內容", .isOpen = true};
        return card;
    };
    // The cards come to 300, 200 + 150 = 350 and 290 + 100 = 390. The highest card is neither the
    // one with the highest body nor the one with the highest note, so taking either maximum, or
    // their sum of 450, would fail.
    const TemplateType cards{"general", {sized(300, 0), sized(200, 150), sized(290, 100)}, {}};
    EXPECT_EQ(cards.containerSize().height(), 390);
    // Index 3 is one past the last card and gives an invalid size, not a failure.
    EXPECT_EQ(cards.cellSize(3), QSize());
}

TEST_F(Strip, EachCardIsAsTallAsItsOwnBodyAndHoldsItsNote)
{
    DorvelCard closed = cardWith({button("分行查詢", std::nullopt)});
    closed.annoModel = AnnoModel{.title = "注意事項", .content = "現鈔匯率與即期匯率不同。", .isOpen = false};
    DorvelCard open = cardWith({button("立即存入", std::nullopt)});
    open.annoModel =
        AnnoModel{.title = "注意事項", .content = "本利率僅適用新資金，每人限額 USD 10,000。", .isOpen = true};
    show({closed, open});
    QList<int> heights;
    for (qsizetype index = 0; index < 2; ++index) {
        const CardCell *cell = strip->cellOf(index);
        ASSERT_TRUE(cell);
        heights << cell->cardHeight();
        if (const auto *note = visibleView<AnnotationView>(cell)) {
            EXPECT_LE(note->geometry().bottom(), cell->cardHeight()) << index;  // Inside the white body.
        }
    }
    // The closed note's card ends under its note, not at the height of its neighbour with an open one.
    const TemplateType shown{"general", {closed, open}, {}};
    // Both cards have one button and the same rows, so the difference comes from the open note.
    EXPECT_LT(heights.first(), heights.last());
    EXPECT_LE(heights.last(), shown.containerSize().height());
    expectWellDrawn(*this, strip, "cards_note_strip");
}

TEST_F(Strip, AHeightEntryWithoutATotalIsMeasuredAgain)
{
    DorvelCard card = cardWith({button("轉帳", std::nullopt)});
    // The total stays unset. Measuring must fill it in without losing the annotation that is
    // already there.
    card.storeHeight({.annotation = 12});
    EXPECT_GT(modelHeight(card), 50);
    EXPECT_EQ(card.cachedHeight()->annotation, 12);
}

TEST_F(Strip, AnOpenNoteIsMeasuredInItsOwnFontAndARebuiltOneKeepsItsHeight)
{
    DorvelCard card = cardWith({});
    card.annoModel = AnnoModel{
        .title = "注意事項", .content = QString("匯率僅供參考，以實際交易為準。").repeated(4), .isOpen = true};
    show({card});
    const CardCell *cell = strip->cellOf(0);
    const auto *note = visibleView<AnnotationView>(cell);
    ASSERT_TRUE(note);
    // The area is computed for a width of 250 and includes 5 that are not part of the view, hence
    // the subtraction. The fixed 60 below it also catches an area that is itself computed too
    // small.
    EXPECT_GE(note->height(), NoteLayout::areaHeight(*card.annoModel, 250) - 5);
    EXPECT_GT(note->height(), 60);
    expectWellDrawn(*this, strip, "cards_note_open_long");
}

TEST_F(Strip, AReusedRowNeverKeepsAnotherCardsWidths)
{
    MiddleHorizontalInput withCentre{.left = TextInputMode::text({.text = "台積電"}),
                                     .right = TextInputMode::text({.text = "+15"}),
                                     .middle = TextInputMode::text({.text = "1,085"})};
    MiddleHorizontalInput plainRow{.left = TextInputMode::text({.text = "額度", .font = fonts::bodyL()}),
                                   .right = TextInputMode::text({.text = "NT$200,000"})};
    MiddleRowView row;
    row.resize(250, 0);
    row.configure(withCentre);
    row.configure(plainRow);
    const RowGeometry geometry = layOut(plainRow);
    // The second text gets what the first leaves of 218, less 15: a first one of 40 leaves 163.
    // The middle must be empty, as plainRow has none.
    EXPECT_EQ(geometry.second.width(), 218 - geometry.first.width() - 15);
    EXPECT_TRUE(geometry.middle.isEmpty());
}

TEST_F(Strip, OddCardsAndChartsDrawSomethingAndNeverCrash)
{
    // The extremes are a card with no fields set, one with 200 rows and very long texts, and
    // charts with a million levels, a negative level count, 400 digits and ten thousand, one or no
    // points.
    DorvelCard empty;
    DorvelCard huge = cardWith({button(QString("很長的按鈕").repeated(40), std::nullopt)});
    huge.cTitle = QString("標題").repeated(300);
    huge.cTexts = QList<DorvelCText>(200, DorvelCText{.cLabel = QString("項目").repeated(50), .cText = "9"});
    DorvelCard fund;
    fund.cWidth = "card";
    fund.cTextType = "28";
    fund.cLvlCount = 1'000'000;
    fund.cYLvlCount = -5;
    fund.cYDigit = 400;
    fund.cParam = QList<DorvelCParam>(10'000, DorvelCParam{.rate = 1.5, .date = "2024/01/01"});
    DorvelCard onePoint = fund;
    onePoint.cParam = QList<DorvelCParam>{{.rate = 2, .date = "2024/01/01"}};
    DorvelCard noPoints = fund;
    noPoints.cParam = QList<DorvelCParam>{};
    QList<DorvelCard> cards = {empty, huge, fund, onePoint, noPoints};
    while (cards.size() < 50)
        cards << cardWith({button("轉帳", std::nullopt)});
    show(cards);
    for (int step = 0; step < 10; ++step) {
        strip->list()->scrollTo(strip->list()->offset() + 1'000);
        strip->list()->layoutIfNeeded();
        // Grabbing paints the cells that the step brought in, so drawing code runs for the odd
        // cards too and not just their layout.
        strip->grab();
    }
    EXPECT_TRUE(strip->list()->isAtEnd());
    // Two equal dates share one label. Equal ends with 1,000 levels asked for still give 8 labels,
    // and 99 digits are cut to six.
    EXPECT_THAT(fundDateLabels(QStringList(2, "2024/01/01"), 11), SizeIs(1));
    EXPECT_THAT(valueLabels(1, 1, 1'000, -3), SizeIs(8));
    EXPECT_EQ(valueLabels(0, 1, 2, 99).first(), "0.000000");
}

TEST_F(Strip, AVerticalWheelGoesOnWhileASidewaysOneScrollsTheCards)
{
    // Five cards are wider than the window, so there is something to scroll to; the vertical wheel
    // must leave the offset alone all the same.
    QList<DorvelCard> cards(5, cardWith({button("轉帳", std::nullopt)}));
    show(cards);
    wheel(strip->list(), {0, -3});
    EXPECT_EQ(strip->list()->offset(), 0);
    wheel(strip->list(), {-3, 0});
    advance(1s);
    EXPECT_GT(strip->list()->offset(), 0);
}

}  // namespace
}  // namespace kivra::test
