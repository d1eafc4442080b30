/*
 * Serves three kinds with one form: the hand-over has a text box, the finished survey has stars
 * and a text box, and the rated survey has stars alone. buildRows makes the widgets that the kind
 * needs, and chrome and submit read them back, testing m_board for null because one kind has no
 * text box and none exists before the rows are built. Changed text is announced through
 * chromeChanged, as the hand-over's submit button depends on it.
 */
#include "ui/forms/agent/agent_form.h"

#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/text_field.h"

#include <QBoxLayout>

namespace kivra {

namespace P = TransferSendMsg::Parameters;
using answer::orEmpty;
using Kind = ViewType::Kind;

namespace {
constexpr int endTopCell = 150;
}

AgentForm::AgentForm(ViewType viewType) : FormController(std::move(viewType)) {}

FormChrome AgentForm::chrome() const
{
    FormChrome chrome;
    chrome.title = isHandOver() ? "轉真人文字客服" : "滿意度調查";
    switch (kind()) {
    case Kind::BeginAgentComponent:
        chrome.tableHeight =
            CustomTableLayout::shortTotalHeight() - CustomTableLayout::titleHeight - CustomTableLayout::bottomHeight;
        // The hand-over needs some text before it can be sent. The survey has no such line, as its
        // comment is optional.
        chrome.submitEnabled = m_board && !m_board->visibleText().isEmpty();
        break;
    case Kind::EndAgentComponent:
        chrome.tableHeight =
            CustomTableLayout::generalTotalHeight() - CustomTableLayout::titleHeight - CustomTableLayout::bottomHeight;
        break;
    // SendedRank has nothing to send, so the submit title goes and the bottom takes no height; the
    // table height is therefore not reduced by bottomHeight as it is above.
    default:
        chrome.tableHeight = CustomTableLayout::shortTotalHeight() - CustomTableLayout::titleHeight;
        chrome.submitTitle.reset();
        chrome.bottomHeight = 0;
        break;
    }
    return chrome;
}

void AgentForm::buildRows(QVBoxLayout *rows, QWidget *)
{
    if (!isHandOver()) {
        auto *rating = new QWidget;
        rating->setFixedHeight(endTopCell);
        auto *layout = new QVBoxLayout(rating);
        layout->setContentsMargins(24, 24, 24, 16);
        layout->setSpacing(12);
        layout->addWidget(paragraph("很高興為你服務，請幫我的表現評分好嗎？", fonts::bodyL()));
        auto *line = new QHBoxLayout;
        line->setSpacing(0);  // The stars' own margins part them; five and their label fit a phone of 320.
        auto *starsLabel = new Label("服務星等", fonts::bodyM());
        starsLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        line->addWidget(starsLabel);
        line->addSpacing(16);
        for (int star = 1; star <= stars; ++star) {
            Button *button = Button::withImage("common_star_on", QString("%1 顆星").arg(star));
            button->setFixedSize(36, 36);
            button->setFocusPolicy(Qt::StrongFocus);
            button->addTouchUpInside([this, star] { rate(star); });
            // Star 1 lands at index 0, the order on which rate() relies.
            m_starButtons << button;
            line->addWidget(button);
        }
        line->addStretch();
        layout->addLayout(line);
        layout->addStretch();
        rows->addWidget(rating);
        // Puts the held rating on the new buttons, which were all made with the lit image.
        // m_rankCount starts at 5, so an untouched survey shows and sends five stars.
        rate(m_rankCount);
    }
    // Leaves m_board null for the rated survey, a state that submit() and chrome() allow for.
    if (kind() == Kind::SendedRank)
        return;

    auto *boardRow = new QWidget;
    auto *layout = new QVBoxLayout(boardRow);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    if (isHandOver())
        layout->addWidget(paragraph("請簡述你的問題，送出後將立即轉接真人文字客服為你服務", fonts::bodyR()));
    const QString title = isHandOver() ? "問題簡述：" : "留言(選填)：";
    layout->addWidget(new Label(title, fonts::bodyM()));
    m_board = new TextView(isHandOver() ? "請簡述你的問題" : "有需要改善的地方也告訴我吧");
    m_board->setAccessibleName(title);
    m_board->setTabChangesFocus(true);
    auto *frame = new Box(palette::Contents::window, 5);
    auto *inside = new QVBoxLayout(frame);
    inside->setContentsMargins(8, 8, 8, 8);
    inside->addWidget(m_board);
    frame->setMinimumHeight(120);
    layout->addWidget(frame, 1);
    rows->addWidget(boardRow, 1);
    connect(m_board, &TextView::visibleTextChanged, this, &FormController::chromeChanged);
}

// Lights the stars below the rank: with 3, indexes 0 to 2 are on, and 3 and 4 are off. The
// description says the same in words, for those who can't see the image.
void AgentForm::rate(int rank)
{
    m_rankCount = rank;
    for (int index = 0; index < m_starButtons.size(); ++index) {
        m_starButtons[index]->setImage(Image::named(index < rank ? "common_star_on" : "common_star_off"));
        m_starButtons[index]->setAccessibleDescription(index < rank ? "已選取" : "未選取");
    }
}

std::optional<FormAnswer> AgentForm::submit()
{
    const DorvelContent &c = content();
    const QString message = m_board ? m_board->toPlainText() : QString();
    switch (kind()) {
    case Kind::BeginAgentComponent:
        return FormAnswer::send(c.textMessage, SendMsgParamType::toAgentComponent(P::ToAgentComponent{
                                                   c.intent, orEmpty(c.secondBotIntent), message, c.passing()}));
    case Kind::EndAgentComponent: {
        FormAnswer answer = FormAnswer::send(
            c.textMessage, SendMsgParamType::sendRank(P::SendRank{orEmpty(c.intent), QString::number(m_kivraRankCount),
                                                                  QString::number(m_rankCount), message, c.passing()}));
        // The survey's answer takes its own road, on submit and on close alike; the hand-over's
        // keeps the default one.
        answer.road = FormAnswer::Road::survey;
        return answer;
    }
    default:
        return std::nullopt;
    }
}

std::optional<FormAnswer> AgentForm::close(CloseButton)
{
    const DorvelContent &c = content();
    // Of the three kinds, the finished survey alone reports being closed, and it needs both close
    // intents for that.
    if (kind() != Kind::EndAgentComponent || !answer::hasBothCloseIntents(c))
        return FormAnswer::plainClose();
    // Ratings and comment are left blank here, so the five stars lit from the start do not pass
    // for a rating when the customer just closes the form.
    FormAnswer answer =
        FormAnswer::send(c.closeTextMessage,
                         SendMsgParamType::sendRank(P::SendRank{orEmpty(c.closeIntent), {}, {}, {}, c.closePassing()}));
    answer.road = FormAnswer::Road::survey;
    return answer;
}

const FormFamily agentFamily{{FormKind::BeginAgentComponent, FormKind::EndAgentComponent, FormKind::SendedRank},
                             makeForm<AgentForm>};

}  // namespace kivra
