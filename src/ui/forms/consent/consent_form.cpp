/*
 * Shows notices and turns the reader's reaction into an answer. buildRows fills the table with one
 * text or with a board of headers and bodies, buildBottomRow adds the check box where one is due,
 * and chrome derives titles, heights and the submit button from the content and the state kept
 * here. Ticking the box or reaching the end changes that state and emits chromeChanged, since
 * chrome depends on it. tableReady must have run before scrolling can count as reading. submit and
 * close then choose between a message and a plain close by the form's kind.
 */
#include "ui/forms/consent/consent_form.h"

#include "ui/forms/choice_lists/choice_row.h"
#include "ui/kit/button.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/scroll_view.h"
#include "ui/kit/text_attributes.h"

#include <QBoxLayout>
#include <QTransform>

namespace kivra {

namespace P = TransferSendMsg::Parameters;
using answer::orEmpty;
using Kind = ViewType::Kind;

namespace {
constexpr int checkBoxRowHeight = CustomTableLayout::checkboxHeight;

// Gives an empty string when loadType holds something other than text; buildRows then shows its
// fallback line for a single notice.
QString htmlOf(const NoticesInput &notice)
{
    const auto *html = std::get_if<QString>(&notice.info.loadType);
    return html ? *html : QString();
}

/// One empty line at most between two paragraphs, however many breaks and paragraphs the bank's HTML stacks there.
AttributedText withOneEmptyLineAtMost(AttributedText runs)
{
    int breaks = 0;  // Line feeds in a row, across runs.
    for (TextAttributes &run : runs) {
        QString kept;
        for (const QChar character : std::as_const(run.text)) {
            // The count carries over from one run to the next: if a run ends in two line feeds and
            // the next begins with two, the count reaches 4 and the last two are dropped. Any
            // other character, even a space, resets it.
            breaks = character == u'\n' ? breaks + 1 : 0;
            if (breaks <= 2)
                kept += character;
        }
        run.text = kept;
    }
    return runs;
}

/// A notice as text: its HTML read for its styles, without loading anything it refers to.
Label *noticeText(const QString &html)
{
    auto *label = new Label;
    label->setLines(0);
    label->setAttributedText(withOneEmptyLineAtMost(
        html2AttributedString({html, fonts::bodyL(), palette::Text::primary, Qt::AlignLeft, 0})));
    label->setContentsMargins(24, 24, 24, 24);
    return label;
}

/// The arrow of a notice header: down when closed, up when open.
Image arrowFor(bool isOpen)
{
    return Image::named(isOpen ? "chevron_up" : "chevron_down");
}
}  // namespace

// Sets which notices of a board start open: effects "0" and "1" do, while any other or missing
// effect starts closed. The state is kept by key in the form rather than in the widgets, so
// buildRows can read it whenever it lays the board out.
ConsentForm::ConsentForm(ViewType viewType) : FormController(std::move(viewType))
{
    if (kind() == Kind::MultipleNoticeboard) {
        for (const DorvelNoticeContent &notice : content().noticeContentList.value_or(QList<DorvelNoticeContent>())) {
            const QString effect = orEmpty(notice.openEffect);
            m_opening.insert(notice.identifierKey.value, effect == "0" || effect == "1");
        }
    }
}

bool ConsentForm::isAcknowledged() const
{
    return kind() == Kind::Notice || kind() == Kind::MultipleNoticeboard;
}

FormChrome ConsentForm::chrome() const
{
    FormChrome chrome;
    const DorvelContent &c = content();
    // The height that the table and the bottom area share: what the bottom takes is subtracted
    // from the table, so the two must change together.
    const double space = CustomTableLayout::generalTotalHeight() - CustomTableLayout::titleHeight;
    if (isAcknowledged()) {
        chrome.title = orEmpty(kind() == Kind::MultipleNoticeboard ? c.contentTitle : c.annoTitle);
        const bool unread = isUnread();
        chrome.tableHeight = space - (unread ? CustomTableLayout::bottomHaveCheckboxHeight : 0);
        chrome.bottomHeight = unread ? CustomTableLayout::bottomHaveCheckboxHeight : 0;
        if (!unread)
            chrome.submitTitle.reset();
        // With canDoNotAgree true the button works at once; with false or no value it waits for
        // the tick. The warning differs: once canDoNotAgree has a value, even false, ticking does
        // not remove it.
        chrome.submitEnabled = c.canDoNotAgree ? (*c.canDoNotAgree || m_isChecked) : m_isChecked;
        // Without a choice to decline, ticking the box answers the warning.
        const bool warningAnswered = !c.canDoNotAgree && m_isChecked;
        if (unread && !warningAnswered)
            chrome.warning = orEmpty(c.checkNoticeText);
        return chrome;
    }
    chrome.title = orEmpty(c.annoTitle);
    if (kind() == Kind::ExAnnotation) {
        chrome.tableHeight = AnnotationThreeLayout::Height::table();
        chrome.submitTitle.reset();
        chrome.bottomHeight = 0;
        return chrome;
    }
    const bool button = showsButton();
    chrome.tableHeight = space - (button ? CustomTableLayout::bottomHeight : 0);
    chrome.bottomHeight = button ? CustomTableLayout::bottomHeight : 0;
    chrome.submitTitle = c.submitCloseText.value_or("我知道了");
    if (kind() == Kind::NoticeWithoutCheckbox) {
        if (!button)
            chrome.submitTitle.reset();
        // Only this kind holds the button back until noteScroll has seen the end.
        chrome.submitEnabled = m_hasReadToTheEnd;
    }
    chrome.showsClose = c.showCloseBtn != true;
    return chrome;
}

void ConsentForm::buildRows(QVBoxLayout *rows, QWidget *)
{
    if (const auto *notice = std::get_if<NoticesInput>(&viewType().payload)) {
        Label *text = noticeText(htmlOf(*notice));
        // Must be judged before the fallback text is set, or that text would pass for a notice and
        // could count as read.
        m_isEmpty = text->text().trimmed().isEmpty();
        if (m_isEmpty) {
            text->setText("目前無法顯示內容，請稍後再試。");
            text->setTextColor(palette::Text::gray2);
        }
        rows->addWidget(text);
        return;
    }
    const auto *notices = std::get_if<ViewType::Notices>(&viewType().payload);
    if (!notices)
        return;
    for (const DorvelNoticeContent &notice : content().noticeContentList.value_or(QList<DorvelNoticeContent>())) {
        const QString key = notice.identifierKey.value;
        const QString effect = orEmpty(notice.openEffect);
        // A title of one line in a header of the board's own height, underlined, above its notice.
        auto *header = new ChoiceRow(ChoiceRow::Mark::none);
        header->setFixedHeight(BudgetPlanConsentLayout::Height::header);
        header->layout()->setContentsMargins(24, 0, 24, 0);
        header->body()->addWidget(new Label(orEmpty(notice.noticeTitle), fonts::bodyM()));
        header->setAccessibleName(orEmpty(notice.noticeTitle));
        rows->addWidget(header);
        rows->addWidget(separatorLine());
        QString html;
        // Finds the notice's text by its key; a key without an entry leaves the body empty.
        for (const auto &[entryKey, input] : *notices) {
            if (entryKey == key)
                html = htmlOf(input);
        }
        Label *body = noticeText(html);
        body->setVisible(m_opening.value(key));
        rows->addWidget(body);
        // A notice with effect "0" stays open: its header is disabled and gets neither an arrow
        // nor a tap handler.
        if (effect == "0") {
            header->setUsable(false);
            continue;
        }
        auto *arrow = new ImageView(arrowFor(m_opening.value(key)));
        arrow->setFixedSize(20, 20);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        header->layout()->addWidget(arrow);
        header->setAccessibleDescription(m_opening.value(key) ? "已展開" : "已收合");
        // Flips the stored state first and then brings the body, arrow and spoken description in
        // line with it. The widgets are captured by pointer, so they must live as long as the
        // header can be tapped.
        header->addTouchUpInside([this, key, header, body, arrow] {
            const bool open = !m_opening.value(key);
            m_opening[key] = open;
            body->setVisible(open);
            arrow->setImage(arrowFor(open));
            header->setAccessibleDescription(open ? "已展開" : "已收合");
            // Only opening scrolls to the header, and m_table is null until tableReady has run.
            if (open && m_table)
                m_table->scrollTo(header->y(), true);
        });
    }
}

QWidget *ConsentForm::buildBottomRow()
{
    // The same condition under which chrome reserves height for the check box; if one changes
    // without the other, the row and its space no longer match.
    if (!isAcknowledged() || !isUnread())
        return nullptr;
    m_checkBox = Button::checkBox(content().checkBoxText.value_or("我已詳閱上述注意事項"));
    m_checkBox->setMinimumHeight(checkBoxRowHeight);
    m_checkBox->setFocusPolicy(Qt::StrongFocus);
    m_checkBox->addTouchUpInside([this] { toggleCheck(); });
    return m_checkBox;
}

void ConsentForm::toggleCheck()
{
    // Takes the state from the box instead of flipping a copy, so the two cannot drift apart here.
    m_isChecked = m_checkBox->isChecked();
    emit chromeChanged();
}

void ConsentForm::tableReady(ContentScrollView *table)
{
    m_table = table;
    if (kind() != Kind::NoticeWithoutCheckbox)
        return;
    connect(table, &ScrollView::scrolled, this, &ConsentForm::noteScroll);
    // A notice that fits needs no scrolling to be read; it is judged once the sheet is laid out.
    defer(this, [this] { noteScroll(); });
}

void ConsentForm::noteScroll()
{
    // Reading is recorded once and never taken back, so scrolling up again leaves the button
    // enabled. An empty notice never gets that far, even though its short fallback line may fit
    // the table.
    if (m_hasReadToTheEnd || m_isEmpty || !m_table)
        return;
    if (m_table->isAtEnd()) {
        m_hasReadToTheEnd = true;
        emit chromeChanged();
    }
}

std::optional<FormAnswer> ConsentForm::submit()
{
    const DorvelContent &c = content();
    switch (kind()) {
    case Kind::Notice:
        // The tick is sent along because this form can be submitted without it when canDoNotAgree
        // is true. A board of notices sends no value for it.
        return FormAnswer::send(c.textMessage, SendMsgParamType::budgetPlanConsent(P::BudgetPlanConsent{
                                                   c.intent, c.secondBotIntent, c.passing(), m_isChecked}));
    case Kind::MultipleNoticeboard:
        return FormAnswer::send(c.textMessage, SendMsgParamType::budgetPlanConsent(P::BudgetPlanConsent{
                                                   c.intent, c.secondBotIntent, c.passing(), std::nullopt}));
    case Kind::NoticeBoard:
    case Kind::NoticeWithoutCheckbox:
        // Without a message there is nothing to send, so the button merely closes the form.
        if (orEmpty(c.textMessage).isEmpty())
            return FormAnswer::plainClose();
        return FormAnswer::send(c.textMessage, SendMsgParamType::sendNoticeBoard(P::NoticeBoard{
                                                   orEmpty(c.intent), orEmpty(c.secondBotIntent), c.passing()}));
    // ExAnnotation ends up here; chrome gives it no submit button.
    default:
        return std::nullopt;
    }
}

std::optional<FormAnswer> ConsentForm::close(CloseButton)
{
    const DorvelContent &c = content();
    const QString ci = orEmpty(c.closeIntent);
    const QString cs = orEmpty(c.closeSecondBotIntent);
    switch (kind()) {
    case Kind::Notice:
    case Kind::MultipleNoticeboard:
        // A message goes out only when isRead is explicitly false and both close intents are
        // present. A missing isRead closes plainly, although isUnread counts it as unread and
        // shows the check box.
        if (c.isRead != false || !answer::hasBothCloseIntents(c))
            return FormAnswer::plainClose();
        // Closing sends no value for the tick, even if the box was ticked before.
        return FormAnswer::send(c.closeTextMessage, SendMsgParamType::budgetPlanConsent(
                                                        P::BudgetPlanConsent{ci, cs, c.closePassing(), std::nullopt}));
    case Kind::NoticeBoard:
    case Kind::NoticeWithoutCheckbox:
        // A board whose button is hidden closes without a message; otherwise missing close intents
        // are sent as empty strings.
        if (!showsButton())
            return FormAnswer::plainClose();
        return FormAnswer::send(c.closeTextMessage,
                                SendMsgParamType::sendNoticeBoard(P::NoticeBoard{ci, cs, c.closePassing()}));
    default:
        return FormAnswer::plainClose();
    }
}

// Ties these kinds to ConsentForm. A kind added here also needs its cases in submit and close,
// whose defaults give no answer and a plain close.
const FormFamily consentFamily{{FormKind::Notice, FormKind::MultipleNoticeboard, FormKind::NoticeBoard,
                                FormKind::NoticeWithoutCheckbox, FormKind::ExAnnotation},
                               makeForm<ConsentForm>};

}  // namespace kivra
