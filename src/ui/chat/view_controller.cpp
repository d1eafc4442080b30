/*
 * Runs the chat screen by joining the session, the two message channels, the history, the
 * transcript, the input bar, voice, forms and overlays. Envelopes from a channel, the history or
 * an overlay meet in handleResponse(), which plans them and carries out the effects one after
 * another; most customer words go through insertCustomerText() to the transcript and the outbox.
 * viewDidLoad() replays the newest history before it starts the channel, and older pages follow as
 * the customer scrolls up. Deferred work checks that the session is open or that m_conversation is
 * unchanged before it touches the transcript. clear() closes the session first and may be called
 * repeatedly.
 */
#include "ui/chat/view_controller.h"

#include "base/collections.h"
#include "base/console.h"
#include "content/dorvel_content_type.h"
#include "content/page_bounds.h"
#include "conversation/card_actions.h"
#include "conversation/location_check.h"
#include "platform/cache_manager.h"
#include "platform/platform.h"
#include "settings/network_environment.h"
#include "settings/settings.h"
#include "settings/version.h"
#include "speech/speech_result.h"
#include "ui/chat/card_rows.h"
#include "ui/chat/form_coordinator.h"
#include "ui/chat/html_rows.h"
#include "ui/chat/input_bar_controller.h"
#include "ui/chat/minimised_window.h"
#include "ui/chat/transcript_controller.h"
#include "ui/input/option_list_view.h"
#include "ui/input/optional_view.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/tap_gesture.h"
#include "ui/overlays/overlay_presenter.h"
#include "ui/transcript/calculators.h"
#include "ui/voice/location_consent.h"
#include "ui/voice/voice_controller.h"
#include "ui/web/web_engine.h"
#include "ui/web/web_view_manager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QScopedValueRollback>
#include <QWindow>

namespace kivra {

namespace {

constexpr char assistantName[] = "智能助理奇芙";
constexpr char sendFailure[] = "訊息發送失敗";
constexpr char maintenanceNotice[] =
    "現在系統維護中，造成不便請見諒，你可回到行動銀行APP首頁使用其他服務，如有其他問題請洽客服中心，謝謝。";
constexpr Duration failureScrollDelay = 500ms;
constexpr Duration envelopeScrollDelay = 1500ms;

/// The history keeps the size that a message's page was measured at, not the page, which its text makes again.
TransferGetMsg::Content withMeasuredPages(TransferGetMsg::Content envelope, const HtmlRows &rows)
{
    for (DorvelContent &record : envelope.content) {
        // Only an HTML record with a saved width and height but no page is filled in. One without
        // a size is left as it is, since a page given here would pass for a measured one.
        if (record.useHtml != true || !record.htmlWidth || !record.htmlHeight || record.htmlString)
            continue;
        if (const std::optional<DorvelContentType> type = record.contentOfType())
            if (const auto *text = type->as<DorvelContentType::Text>())
                record.htmlString = rows.messagePage(text->message);
    }
    return envelope;
}

/// No more than the row's height: a text counts as one line, which spares laying it out.
int leastHeightOf(const MockMessage &message, const CustomSizer &custom)
{
    // Other kinds are laid out in full, so their height is exact; only the text estimate may fall
    // short.
    if (!message.kind.is<kinds::Text>())
        return qCeil(layoutMessage(message, custom).rowHeight());
    const QMargins bubble =
        message.isFromUser() ? MessageLayout::bubbleOutgoingInsets : MessageLayout::bubbleIncomingInsets;
    return TextMessageLayout::lineHeightOfOne + vertical(bubble) + vertical(MessageLayout::shadowEdgeInsets);
}

/// Whether a page may show among the newest rows, as many as a screen of that height holds at most: what the restored
/// history shows first.
bool firstScreenShowsPage(const MessageCollectionView &transcript, int screenHeight, CardRows &cards)
{
    const CustomSizer custom = [&cards](const MockMessage &message) { return cards.containerSize(message); };
    const QList<RowId> &rows = transcript.rows();
    // Walks up from the newest row. With 700 to fill and texts of at least 60 each, the twelfth
    // row brings the rest to -20 and ends the walk. As heights are never overestimated, too many
    // rows may be looked at but not too few.
    for (auto row = rows.crbegin(); row != rows.crend() && screenHeight > 0; ++row) {
        const MockMessage *message = transcript.message(*row);
        if (!message)
            continue;
        const auto *note = message->kind.as<kinds::Annotation>();
        // An annotation matters only while it is open.
        if (message->kind.is<kinds::Web>() || (note && note->model.isOpen))
            return true;
        screenHeight -= leastHeightOf(*message, custom);
    }
    return false;
}

}  // namespace

// Wires the parts together but loads nothing: session, history and channel start in viewDidLoad().
// Most parts are children of this widget; the microphone and the location service are taken from
// the platform.
ViewController::ViewController(KivraChatBotVerifyDelegate &messageCore, QWidget *parent)
    : Page(parent),
      m_messageCore(messageCore),
      m_microphone(platform().microphone),
      m_location(platform().location),
      m_transcript(new TranscriptController(this, this)),
      m_inputBar(new InputBarController(this, m_channel, this)),
      m_htmlRows(new HtmlRows(*m_transcript, this)),
      m_cardRows(new CardRows(this)),
      m_voice(new VoiceController(*m_microphone, this)),
      m_locationCheck(new LocationCheck(*m_location, this)),
      m_overlays(std::make_unique<OverlayPresenter>(*this)),
      m_formServices(new FormServices(m_session, &m_channel, this)),
      m_forms(new FormCoordinator(*this, *m_formServices, messageCore, this)),
      m_minimised(new MinimisedWindow(
          m_idle,
          [this] {
              // The list is built anew at each minimising, so it holds the views that exist at
              // that moment; entries may be null.
              return QList<QWidget *>{m_inputBar->baseAccessoryView(),   m_overlays->teachPageView(),
                                      m_overlays->personalProfileView(), m_inputBar->optionListView(),
                                      m_inputBar->optionalView(),        m_voice->microphonePopView()};
          },
          this))
{
    connectForms();
    connectOverlays();
    connectVoiceAndLocation();
    m_transcript->messageCollectionView()->setCustomRows(m_cardRows);
    // The answer tells the transcript whether the envelopes before that origin have left the
    // history's memory. Rows are removed only on true, so the two stay in step.
    m_transcript->forgetFarRows([this](const QString &origin) { return m_history.forgetBefore(origin); });
    m_inputBar->baseAccessoryView()->raise();  // Over the transcript, and under every sheet and overlay to come.
    connect(m_cardRows, &CardRows::linkTapped, this, &ViewController::didTapCard);
    connect(m_cardRows, &CardRows::annotationTapped, this, &ViewController::didTapCardNote);
    connect(m_htmlRows, &HtmlRows::webMessageMeasured, this, &ViewController::keepMeasuredPage);
    connect(&m_transcript->messageCollectionView()->list(), &ScrollView::dragged, m_htmlRows,
            &HtmlRows::handleUnloadWebMessages);
    setAccessibleName(assistantName);

    connect(m_inputBar, &InputBarController::customerText, this, &ViewController::insertCustomerText);
    connect(m_inputBar, &InputBarController::scrollToBottomWanted, this,
            [this] { m_transcript->scrollToBottom(false); });

    // Activity of the customer counts for two clocks: the host is asked to revive its own session,
    // and the idle watchdog begins again.
    connect(&m_channel, &TransferChannel::customerActive, this, [this] {
        m_messageCore.onRequestSessionRevive();
        m_idle.restart();
    });
    // Who is answering is asked when the signal comes, not when it is connected, because
    // handleResponse() may change it with each envelope.
    connect(&m_channel, &TransferChannel::typingIndicatorWanted, this, [this](bool hidden) {
        m_transcript->setTypingIndicatorViewHidden(hidden, m_session.isAssistantAnswering());
    });
    connect(&m_channel, &TransferChannel::envelopeReceived, this,
            [this](const TransferGetMsg::Content &envelope) { handleResponse(envelope, true); });
    // The bubble alone does not scroll, as insertMessage() follows only the customer's live rows;
    // the scroll comes half a second later.
    connect(&m_channel, &TransferChannel::sendFailed, this, [this] {
        m_transcript->insertSystemText(sendFailure, m_session.isAssistantAnswering());
        after(failureScrollDelay, this, [this] { m_transcript->scrollToBottom(true); });
    });
    // No envelope has come that could name an agent, so the notice is given the assistant as its
    // sender outright.
    connect(&m_channel, &TransferChannel::sessionStartFailed, this,
            [this] { m_transcript->insertSystemText(maintenanceNotice, true); });
    connect(&m_webChannel, &WebChannel::typingIndicatorWanted, this, [this](bool hidden) {
        m_transcript->setTypingIndicatorViewHidden(hidden, m_session.isAssistantAnswering());
    });
    connect(&m_webChannel, &WebChannel::botText, this,
            [this](const QString &text) { m_transcript->insertSystemText(text, m_session.isAssistantAnswering()); });
    connect(&m_webChannel, &WebChannel::envelopeReceived, this,
            [this](const GetMsg::Output::Content &envelope) { handleResponse(envelope, true); });
    connect(&m_idle, &IdleWatchdog::expired, this, &ViewController::kivraTimerAction);
    connectTranscript();
}

void ViewController::connectTranscript()
{
    MessageCollectionView *list = m_transcript->messageCollectionView();
    // A tap on the avatar returns early and leaves the input as it is; a tap on a bubble or beside
    // one makes the bar give up the focus.
    connect(list, &MessageCollectionView::cellTapped, this, [this](RowId, CellPart part) {
        switch (part) {
        case CellPart::avatar:
            console::debug("Did tap avatar");
            return;
        case CellPart::container:
            console::debug("Did tap containerView");
            break;
        case CellPart::background:
            console::debug("Did tap background");
            break;
        }
        m_inputBar->handleResignFirstResponder(true);
    });
    connect(list, &MessageCollectionView::annotationTapped, this, &ViewController::handleClickedAnnotation);
    // The row may be gone or of another kind by now, and there may be no form for the tap; either
    // way nothing opens. A notice without content opens the form with an empty input.
    connect(list, &MessageCollectionView::noticeTapped, this, [this](RowId row) {
        const MockMessage *message = m_transcript->messageCollectionView()->message(row);
        const auto *notice = message ? message->kind.as<kinds::AnnotationThree>() : nullptr;
        if (const FormKindRow *form = notice ? formKindOf(FormOpener::tappedNotice) : nullptr)
            m_forms->open({form->kind, notice->notice ? *notice->notice : NoticesInput()});
    });
    connect(&list->list(), &ScrollView::scrolled, this, &ViewController::scrollViewDidScroll);
    // The transcript ends where the input bar begins, whatever the bar shows.
    connect(m_inputBar->baseAccessoryView(), &BaseAccessoryView::requestMsgsViewFrameUpdate, this, [this] {
        layOut();
        m_transcript->scrollToBottom(true);
    });
    // What floats above the bar changes the room at the end of the list.
    connect(m_inputBar->baseAccessoryView(), &BaseAccessoryView::onContentSizeChanged, this, [this] { layOut(); });
    connect(list, &MessageCollectionView::faqReplyOptionTapped, this, &ViewController::handleClickedFaqReplyOption);
    // A menu among the rows is chosen from as the one above the bar is.
    connect(m_transcript, &TranscriptController::linkChosen, m_inputBar, &InputBarController::didSelectLinkList);

    // What the pages of web rows ask for.
    connect(list, &MessageCollectionView::faqLinkClicked, this, [this](const QString &question, qint64 id) {
        insertCustomerText(question, TextOrigin::faq(QString::number(id)));
    });
    // The body carries the text and its origin in one string. Unlike the two requests below, this
    // one shows a bubble, since it goes through insertCustomerText().
    connect(list, &MessageCollectionView::sendMsgRequested, this, [this](const QString &body) {
        const auto [text, origin] = taggedText(body);
        insertCustomerText(text, origin);
    });
    // sendNormal() hands the words straight to the transfer channel, so no bubble of the customer
    // appears.
    connect(list, &MessageCollectionView::sendMsgToChatRequested, this,
            [this](const QString &body) { sendNormal(body, {.inputType = "1"}); });
    connect(list, &MessageCollectionView::sendMsgToActRequested, this,
            [this](const QString &actId, const QString &text) {
                sendNormal(text, {.intent = "ocsActSetById", .actId = actId});
            });
    connect(list, &MessageCollectionView::goToPXWRequested, this, &ViewController::onClickGoToPXW);
}

void ViewController::connectVoiceAndLocation()
{
    BaseAccessoryView *bar = m_inputBar->baseAccessoryView();
    m_voice->setNoticeHost(this);
    bar->setVoiceInputAccessoryView(m_voice->makeVoiceInputAccessoryView());
    connect(m_inputBar, &InputBarController::voiceWanted, this, &ViewController::startVoice);
    connect(m_voice, &VoiceController::topViewWanted, bar,
            [bar](QWidget *view) { bar->insertCustomToTopStackView(view); });
    connect(m_voice, &VoiceController::inputBarWanted, m_inputBar, [this] { m_inputBar->showSwitcher(); });
    // The request goes out here because only this place has the recogniser's alternatives, which
    // the transfer channel takes along and the web channel does not. insertCustomerText() then
    // adds the bubble and submits the words to the outbox under the voiceEcho() origin, which sets
    // them apart from typed text.
    connect(m_voice, &VoiceController::recognised, this,
            [this](const QString &text, const std::optional<QList<AlternativeData>> &alternatives) {
                if (SDKObjects().nowAPIselected == NetworkEnvironment::web)
                    m_webChannel.requestSendMsg(text);
                else
                    m_channel.requestTransSendMsg(text, "1", false, speechResultParameter(alternatives));
                insertCustomerText(text, TextOrigin::voiceEcho());
                m_inputBar->clearMenu();
            });
    connect(m_voice, &VoiceController::failureNotice, this, [this](const QString &notice) {
        m_transcript->insertSystemText(notice, m_session.isAssistantAnswering());
    });
    connect(m_voice, &VoiceController::scrollToBottomWanted, this,
            [this] { after(VoiceController::scrollDelay, this, [this] { m_transcript->scrollToBottom(true); }); });
    connect(m_voice, &VoiceController::microphoneDisabled, bar,
            [bar] { bar->setMicrophoneBotton(Image::named("accessory_switch_microphone_off"), false); });

    // The prompt is built on this screen but held by the platform's location service, so clear()
    // takes it back.
    m_location->setConsentPrompt(locationConsentPrompt(this));
    // The location's answer goes to the transfer channel without a bubble; the message may be
    // absent, the parameter then carrying all there is.
    connect(m_locationCheck, &LocationCheck::answerReady, this,
            [this](const std::optional<QString> &message, const SendMsgParamType &parameter) {
                m_channel.requestTransSendMsg(message, "1", false, parameter);
            });
    connect(m_locationCheck, &LocationCheck::failureBubble, this,
            [this](const QString &text) { m_transcript->insertSystemText(text, m_session.isAssistantAnswering()); });
    connect(m_locationCheck, &LocationCheck::typingIndicatorWanted, this, [this](bool hidden) {
        m_transcript->setTypingIndicatorViewHidden(hidden, m_session.isAssistantAnswering());
    });
}

void ViewController::connectOverlays()
{
    BaseAccessoryView *bar = m_inputBar->baseAccessoryView();
    connect(m_overlays.get(), &OverlayPresenter::sendRequested, this,
            [this](const QString &text, const QString &type, const SendMsgParamType &parameter) {
                m_channel.requestTransSendMsg(text, type, false, parameter);
            });
    connect(m_overlays.get(), &OverlayPresenter::inputBarHideRequested, bar,
            [bar] { bar->show(AccessoryViewTypes::none, BaseAccessoryView::slideDuration); });
    // The focus moves to the screen first, so that the bar returns without a line of its own being
    // active.
    connect(m_overlays.get(), &OverlayPresenter::inputBarRestoreRequested, this, [this] {
        setFocus();
        m_inputBar->showSwitcher();
    });
    // The dark view and the stack above the bar swap places: exactly one of the two is set visible
    // at a time.
    connect(m_overlays.get(), &OverlayPresenter::inputBarDimRequested, bar, [bar](bool dimmed) {
        bar->blackView()->setVisible(dimmed);
        bar->topStackView()->setVisible(!dimmed);
    });
    // Polling stops and resumes at the overlay's word. viewDidAppear() pauses it itself before the
    // lead page and relies on the resume signal connected here.
    connect(m_overlays.get(), &OverlayPresenter::pollingStopRequested, &m_channel, &TransferChannel::pausePolling);
    connect(m_overlays.get(), &OverlayPresenter::pollingResumeRequested, &m_channel, &TransferChannel::resumePolling);
    // An envelope picked in an overlay is played like a live reply, with the same scrolling and
    // typing effects.
    connect(m_overlays.get(), &OverlayPresenter::envelopeChosen, this,
            [this](const TransferGetMsg::Content &envelope) { handleResponse(envelope, true); });
}

void ViewController::connectForms()
{
    // A command with lAction 1 is echoed by its lAlt, any other by its lText; an absent text
    // becomes empty and then shows no bubble. The echo() origin marks words whose request is made
    // separately, by the call below.
    connect(m_forms, &FormCoordinator::sendWanted, this, [this](const FormAnswer &answer) {
        // A form's words travel in the message alone; only a picked voice command is shown, as the customer's.
        if (const std::optional<DorvelLinkList> &command = answer.link)
            insertCustomerText(orEmpty(command->lAction == 1 ? command->lAlt : command->lText), TextOrigin::echo());
        m_channel.requestTransSendMsg(answer.textMessage, answer.type, false, answer.parameter);
    });
    connect(m_forms, &FormCoordinator::inputBarWanted, this, [this](const Callback &then) {
        setFocus();  // The chat screen, not a line of the bar, holds the focus as the bar comes back.
        m_inputBar->showSwitcher(then);
    });
    connect(m_forms, &FormCoordinator::conversationEnded, this, &ViewController::deleteMessage);
    // Second half of effect::ConfigNotice: handleResponse() shows the typing indicator and starts
    // the measuring, and this hides the indicator and opens the form once the sizes are known.
    connect(m_htmlRows, &HtmlRows::noticesMeasured, this, [this](const ViewType &form) {
        m_transcript->setTypingIndicatorViewHidden(true, m_session.isAssistantAnswering());
        m_forms->open(form);
    });
}

void ViewController::startVoice()
{
    // The notice of a microphone that cannot be used covers the whole chat, its title bar too, as every overlay does.
    if (NavigationController *controller = navigationController())
        m_voice->setNoticeHost(controller->screenView());
    // Listening begins only after the bar has finished sliding to the voice view. The chat may
    // close or the slide be cut short in the meantime, hence both checks.
    m_inputBar->baseAccessoryView()->show(AccessoryViewTypes::voice, BaseAccessoryView::slideDuration,
                                          [this](bool finished) {
                                              if (finished && !m_session.isClosed())
                                                  m_voice->start(m_session.aSessionId());
                                          });
    m_transcript->scrollToBottom(true);
}

void ViewController::scrollViewDidScroll()
{
    // The button that leads back to the newest message shows while there is more below; the menu above the bar
    // steps aside while the customer reads further up.
    const RecyclingList &list = m_transcript->messageCollectionView()->list();
    // With a maximum offset of 2000 and an offset of 1980, 20 remain below: the button shows and
    // the menu stays. At 1970 there are 30, more than 25, and the menu steps aside as well.
    const int below = list.maximumOffset() - list.offset();
    BaseAccessoryView *bar = m_inputBar->baseAccessoryView();
    if (below > 0)
        bar->showScrollingButton();
    else
        bar->hideScrollingButton();
    bar->hideTopStackView(below > 25);
    showOlderHistory();
}

void ViewController::showOlderHistory()
{
    // Older rows come in while the customer is still two screens below them, so the top is never reached empty; the
    // list keeps what the customer reads in place as rows come above it.
    const RecyclingList &list = m_transcript->messageCollectionView()->list();
    // On a viewport of 600, loading begins at an offset of 1200 or less. The flag stops a second
    // page from starting inside the first, since rows coming in can move the list and bring the
    // scrolled signal back here.
    if (m_isShowingOlderHistory || !m_history.hasOlder() || list.offset() > 2 * list.viewportLength())
        return;
    const QScopedValueRollback guard(m_isShowingOlderHistory, true);
    qsizetype added = 0;
    {
        // handleResponse() tells the session who answered for older envelopes too. This object
        // marks them as a replay and lives just as long as the block, so it must not outlast the
        // loop or be dropped before it.
        const auto replay = m_session.replayingOlderEnvelopes();
        m_transcript->beginInsertingAbove();
        for (const TransferGetMsg::Content &envelope : m_history.older(ChatHistory::firstPage))
            handleResponse(withMeasuredPages(envelope, *m_htmlRows), false);
        // Counts rows, not envelopes: one envelope may give several rows or none. Rows that
        // HtmlRows adds to the transcript meanwhile are included.
        added = m_transcript->endInsertingAbove();
    }
    // Only the new rows: the others were looked at as they came, and a long history would make each page cost more.
    const QList<RowId> &rows = m_transcript->messageCollectionView()->rows();
    // The new rows are the first ones of the list, so a span of that length from the start covers
    // them; the minimum keeps it inside the list.
    m_htmlRows->followWidth(std::span(rows.constData(), std::min(added, rows.size())));
    // Asks again after each page, until the list can scroll or the history has no older envelopes.
    fillScreenWithHistory();
}

void ViewController::fillScreenWithHistory()
{
    // Rows that do not fill the screen give the customer nothing to scroll: the older ones come at once, a page at a
    // time, once the last page has its place.
    defer(this, [this, conversation = m_conversation] {
        // By the next turn the chat may have closed or begun a new conversation; a page of the old
        // history must not land in it.
        if (m_session.isClosed() || conversation != m_conversation || !m_history.hasOlder())
            return;
        RecyclingList &list = m_transcript->messageCollectionView()->list();
        // Whether the list can scroll depends on the heights of the new rows, so they are laid out
        // before the question.
        list.layoutIfNeeded();
        if (!list.canScroll())
            showOlderHistory();
    });
}

void ViewController::disableMicrophoneWhereTheHostSays()
{
    // Text that is no JSON object gives an empty object, and the microphone stays on.
    const QJsonDocument data = QJsonDocument::fromJson(SDKObjects().customerData.toUtf8());
    const QJsonObject object = data.object();
    // The host's data counts only if each value is a string: {"voiceAvailable":"0"} turns the
    // microphone off, while {"voiceAvailable":0}, or the same pair beside a numeric value, changes
    // nothing.
    const bool allTexts = std::ranges::all_of(object, [](const QJsonValue &value) { return value.isString(); });
    if (!object.isEmpty() && allTexts && object.value("voiceAvailable") == "0")
        m_inputBar->baseAccessoryView()->setMicrophoneBotton(Image::named("accessory_switch_microphone_off"), false);
}

void ViewController::handleClickedAnnotation(RowId row)
{
    MessageCollectionView *list = m_transcript->messageCollectionView();
    const MockMessage *message = list->message(row);
    const auto *note = message ? message->kind.as<kinds::Annotation>() : nullptr;
    if (!note)
        return;
    // The stored message is read-only here, so a changed copy replaces it under the same row id.
    MockMessage opened = *message;
    AnnoModel model = note->model;
    model.isOpen = !model.isOpen;
    opened.kind = kinds::Annotation{model};
    list->replaceMessage(row, opened);
    // Opening or closing changes the row's height; the scroll waits a turn so that it aims at the
    // new layout.
    defer(this, [this, row] { m_transcript->messageCollectionView()->scrollToRow(row, true); });
}

void ViewController::handleClickedFaqReplyOption(RowId row, const FaqReplyOptionType &type)
{
    MessageCollectionView *list = m_transcript->messageCollectionView();
    const MockMessage *message = list->message(row);
    const auto *faq = message ? message->kind.as<kinds::FaqReplyOption>() : nullptr;
    if (!faq)
        return;
    // Copied out because `faq` points into the message that replaceMessage() is about to exchange,
    // while the content is still needed after it.
    const DorvelContent content = *faq->model.content;
    MockMessage changed = *message;
    changed.kind = kinds::FaqReplyOption{FaqReplyOptionModel{type, content}};
    list->replaceMessage(row, changed);

    std::optional<DorvelLinkList> link;
    // In showReply mode, index 2 of three links picks the last one, and index 3 or -1 picks none.
    // In showList mode the first entry of showTextList is used. Without a link the row is only
    // redrawn, and nothing is sent.
    if (type.mode == FaqReplyOptionType::showReply && content.linkList && type.index >= 0 &&
        type.index < content.linkList->size())
        link = content.linkList->at(type.index);
    else if (type.mode == FaqReplyOptionType::showList && content.showTextList && !content.showTextList->isEmpty())
        link = content.showTextList->first();
    if (link) {
        // Chosen inside the transcript: the menu above the bar stays, and no dots show for it.
        link->isNeedRemoveMenu = false;
        link->isHideIndicator = true;
        m_inputBar->didSelectLinkList(*link);
    }
    defer(this, [this, row] { m_transcript->messageCollectionView()->scrollToRow(row, true); });
}

void ViewController::onClickGoToPXW(const QString &resetPW)
{
    // Compared without regard to case, but sent on as it came. This one request also goes to the
    // bot, gives the host the download address as its sixth argument and leaves the chat open; any
    // other value goes to the host as the first argument and closes the chat.
    if (resetPW.toLower() == "newkvaopen") {
        sendNormal(resetPW, {.intent = resetPW});
        goToPXW({"", "", "", "", "", downloadPageAddress()});
        return;
    }
    goToPXW({resetPW, "", "", "", "", ""});
    dismissChat();
}

void ViewController::didTapCard(RowId, const Dependencies &tap, const DorvelCard &card)
{
    // The decision is made apart from its effects: the plan depends on the card, the tap, the
    // chosen back end and the download address, and each part of it that is set is carried out
    // below. No plan means that the tap does nothing.
    const std::optional<CardTapPlan> plan = planCardTap(card, tap, SDKObjects().nowAPIselected, downloadPageAddress());
    if (!plan || m_session.isClosed())
        return;
    m_inputBar->handleResignFirstResponder(true);
    if (plan->clearsMenu)
        m_inputBar->clearMenu();
    // This adds the bubble under the echo() origin; the request itself is the transfer or web part
    // of the plan.
    if (plan->customerEcho)
        insertCustomerText(*plan->customerEcho, TextOrigin::echo());
    if (const std::optional<TransferSend> &send = plan->transfer)
        m_channel.requestTransSendMsg(send->message, send->type, send->hideIndicator, send->parameterType);
    if (const std::optional<WebSend> &send = plan->web)
        m_webChannel.requestSendMsg(send->message, send->intent, send->secondBotIntent, send->parameter);
    if (plan->botText)
        m_transcript->insertSystemText(*plan->botText, m_session.isAssistantAnswering());
    if (plan->htmlAnswer)
        showHtmlAnswer(*plan->htmlAnswer);
    // If the plan holds both texts, the clipboard's own wins over the one to share.
    if (plan->clipboard || plan->share)  // Sharing offers the text for copying.
        QGuiApplication::clipboard()->setText(plan->clipboard.value_or(plan->share.value_or(QString())));
    if (plan->tracked) {
        Analytics::Data data;
        for (auto entry = plan->tracked->data.begin(); entry != plan->tracked->data.end(); ++entry)
            data.insert(entry.key(), entry.value().toString());
        platform().analytics->trackAction(plan->tracked->name, data);
    }
    if (plan->downloadPage)
        goToPXW({"", "", "", "", "", *plan->downloadPage});
    // Leaving comes last, because closing the chat ends the session and the channels that the
    // steps above work with.
    if (plan->openAddress) {
        platform().opener->open(QUrl(*plan->openAddress));
        if (plan->closesAfterOpening)
            dismissChat();
    }
}

void ViewController::showHtmlAnswer(const QString &html)
{
    const QDateTime now = platform().scheduler->now();
    // The identifier that this record is made with links three places: the row's plan, the origin
    // given to HtmlRows and the copy in the history. keepMeasuredPage() finds the record by it, so
    // the record is copied and not built a second time.
    DorvelContent record;
    record.type = 1;
    record.text = html;
    record.useHtml = true;
    // Planned as a page to be measured, the answer takes the same way through HtmlRows as a page
    // from the back end and appears as a live row.
    RowPlan answer{.kind = RowPlan::Kind::htmlToMeasure, .record = record, .text = html, .isShowHead = true};
    m_htmlRows->add(answer, TranscriptController::systemSender(m_session.isAssistantAnswering()), now, true,
                    record.identifierKey.value);
    // Kept as the assistant's own words, so that the chat opened again shows the answer after the tap; its
    // measurement is written to this record once it is known.
    m_history.append({.from = "system",
                      .showTime = now.toString(TransferGetMsg::showTimeFormat),
                      .content = {record},
                      .role = "system"});
}

void ViewController::didTapCardNote(RowId row, qsizetype cardIndex)
{
    // The row may have left the list or hold no cards; then the tap is ignored.
    MessageCollectionView *list = m_transcript->messageCollectionView();
    const MockMessage *message = list->message(row);
    const TemplateType *cards = message ? templateOf(*message) : nullptr;
    if (!cards)
        return;
    // No result means that there is no note to toggle at that index, and the row is not redrawn.
    const std::optional<QList<DorvelCard>> toggled = toggledNote(cards->cards, cardIndex);
    if (!toggled)
        return;
    // Both the cards and the message are copied before the change, since the pointers lead into
    // the list's own row. Only the note differs in the copy.
    TemplateType changed = *cards;
    changed.cards = *toggled;
    MockMessage replaced = *message;
    replaced.kind = kinds::Custom{changed};
    list->replaceMessage(row, replaced);
}

// Shared way for requests of type "1" with the indicator left on. It neither shows a bubble nor
// touches the outbox.
void ViewController::sendNormal(const QString &text, const TransferSendMsg::Parameters::Normal &parameter)
{
    m_channel.requestTransSendMsg(text, "1", false, SendMsgParamType::normal(parameter));
}

ViewController::~ViewController()
{
    // Covers a screen that is destroyed without viewWillClose(). It runs in the body of the
    // destructor, while the members it calls are still alive; after an earlier clear() it returns
    // at once.
    clear();
}

Page::NavigationItem ViewController::navigationItem()
{
    auto *title = new Label;
    title->setAttributedText(navigationTitle());
    title->setAlignment(Qt::AlignHCenter);
    title->setMinimumScaleFactor(0.7);  // The version of a development build still fits between the buttons at 320.
    if (isDev()) {
        // A development back end lists the sample replies of the host behind the title.
        title->setAccessibleDescription("樣本回覆清單");
        addTapGesture(title, [this](QPoint) { m_overlays->showMockDataList(); });
    }

    auto *back = Button::withImage("arrow_black_left", "離開");
    back->addTouchUpInside([this] { backAction(); });
    back->setFixedSize(NavigationController::barHeight, NavigationController::barHeight);

    auto *more = Button::withImage("common_more", "更多服務");
    more->addTouchUpInside([this] { m_inputBar->showOptionList(); });
    more->setFixedSize(NavigationController::barHeight, NavigationController::barHeight);
    return {.titleView = title, .leftView = back, .rightView = more};
}

void ViewController::viewDidLoad()
{
    platform().analytics->configure(isDev() ? deployment().developmentAnalyticsId : deployment().productionAnalyticsId);
    m_voice->setNameList(nameList);
    disableMicrophoneWhereTheHostSays();
    // handleResponse() drops envelopes while the session is closed, so the session starts before
    // the history is replayed.
    m_session.start();
    // The newest of the history, a few screens of it: older rows come in as the customer scrolls up.
    for (const TransferGetMsg::Content &envelope : m_history.checkHadHistory())
        handleResponse(withMeasuredPages(envelope, *m_htmlRows), false);
    // The newest rows show from the slide's first frame on, not the oldest of those restored until the slide has
    // ended; a page among them starts the engine beside the slide, and not at the frame that lays it out. On the next
    // turn, so that the slide begins first. A chat of text alone still starts no engine.
    const MessageCollectionView &rows = *m_transcript->messageCollectionView();
    // The larger of the two heights is used, as the list may not have its final size yet. Too
    // large a value can only make the engine start earlier than needed.
    const bool showsPage = firstScreenShowsPage(rows, std::max(rows.height(), window()->height()), *m_cardRows);
    defer(this, [this, showsPage, conversation = m_conversation] {
        // The chat may have closed or started over before the deferred turn comes.
        if (m_session.isClosed() || conversation != m_conversation)
            return;
        if (showsPage)
            WebEngine::warmUp(WebViewManager::pageScripts(WebViewManager::handlerNames));
        m_transcript->scrollToBottom(false);
    });
    // Once for the whole history, whose pages may have been measured on a screen of another width: each look is a
    // walk over every row.
    m_htmlRows->followWidth();
    // After this first look, the list's dragged signal leads to the same handler.
    m_htmlRows->handleUnloadWebMessages();
    // The channel starts after the replay, so that new replies are appended below the restored
    // rows.
    startChannel();
    m_idle.restart();
    // Watched from here and not from the constructor: pushToKivra() makes the screen without a
    // parent, and such a widget is its own window().
    m_minimised->watch(window());
}

void ViewController::viewDidAppear()
{
    // The flag falls on the first call, so coming back to this screen does not show the bar,
    // scroll or offer the lead page again.
    if (!std::exchange(m_isFirstEntry, false))
        return;
    m_inputBar->showSwitcher();
    m_transcript->scrollToBottom(false);
    fillScreenWithHistory();
    console::debug("\n - - - - - - - - - - - - - - - - - - - - - - \n");
    console::debug("PXW isFirstUse ： " + SDKObjects().isFirstUse);
    console::debug("\n - - - - - - - - - -  END - - - - - - - - - - \n");
    if (OverlayPresenter::isFirstUse()) {
        // No reply should come in behind the lead page; polling resumes when the overlays signal
        // it.
        m_channel.pausePolling();
        m_overlays->showLeadPage();
    }
}

void ViewController::viewWillClose()
{
    clear();
}

void ViewController::startChannel()
{
    // The retry timer begins for either back end. After that, web starts its own bot chat and
    // transfer opens a session below; any other value starts neither.
    m_channel.beginRetryTimer();
    const NetworkEnvironment channel = SDKObjects().nowAPIselected;
    if (channel == NetworkEnvironment::web)
        m_webChannel.initBotChat();
    if (channel != NetworkEnvironment::transfer)
        return;
    // The analytics answer may arrive after the screen has gone, so the callback holds a guarded
    // pointer and not `this`. A screen that still exists but has closed its session opens no new
    // one.
    QPointer<ViewController> screen = this;
    platform().analytics->getExperienceCloudId([screen](const std::optional<QString> &experienceCloudId) {
        if (screen && !screen->m_session.isClosed())
            screen->m_channel.initTransSession(experienceCloudId);
    });
}

void ViewController::backAction()
{
    dismissChat();
}

void ViewController::handleResponse(const GenericContent &envelope, bool sendMessageImmediately)
{
    if (m_session.isClosed())
        return;
    // The plan is made with the answerer from before this envelope, and only then is the session
    // told of the new one. Swapped, the plan could no longer tell a change between the assistant
    // and an agent.
    const DispatchPlan plan =
        planDispatch(envelope, m_session.isAssistantAnswering(), sendMessageImmediately, platform().scheduler->now());
    m_session.answeredBy(plan.isFromKivra);
    std::optional<RowId> firstRow;
    std::optional<QString> origin;  // The rows of one envelope leave memory together, and come back together.
    // Every effect has its handler here or in the overlay presenter: an effect that neither takes does not compile.
    const auto showRow = [&](const RowPlan &row) {
        using Kind = RowPlan::Kind;
        // The first row's record names the envelope, and later rows reuse that name even if their
        // records carry identifiers of their own. Differing origins would let a cut fall inside
        // the envelope.
        if (!origin)
            origin = row.record.identifierKey.value;
        // Rows of these kinds have to be measured or are notes, and HtmlRows adds them itself.
        // They do not set firstRow, so an envelope made of them alone is not revealed below.
        if (row.kind == Kind::htmlToMeasure || row.kind == Kind::annotation || row.kind == Kind::exAnnotation) {
            m_htmlRows->add(row, TranscriptController::systemSender(plan.isFromKivra), plan.sentDate,
                            sendMessageImmediately, *origin);
        } else if (std::optional<MockMessage> message =
                       m_transcript->messageFor(row, plan.isFromKivra, plan.sentDate, sendMessageImmediately)) {
            // Replayed rows pass false here and are appended or put above without scrolling.
            const RowId inserted = m_transcript->insertMessage(*message, sendMessageImmediately, *origin);
            if (!firstRow)
                firstRow = inserted;
        }
    };
    // The effects run in the order of the plan, so rows appear in the order in which the envelope
    // lists them.
    for (const DispatchEffect &step : plan.effects) {
        std::visit(
            Overloaded{
                showRow,
                [&](const effect::ShowMenu &menu) {
                    m_inputBar->showMenu(MenuType::showcase(MenuType::Horizontal{}, MenuType::Custom{menu.links}));
                },
                [&](const effect::HostCall &call) { goToPXW(call.arguments); },
                [&](const effect::OpenForm &form) { m_forms->open(ViewType::of(form.form, form.record)); },
                [&](const effect::ConfigNotice &notice) {
                    // The indicator shows while the notice is measured; the noticesMeasured
                    // handler in connectForms() hides it again.
                    m_transcript->setTypingIndicatorViewHidden(false, m_session.isAssistantAnswering());
                    m_htmlRows->measureNotice(notice);
                },
                [&](const effect::LocationCheck &check) { m_locationCheck->check(check.record); },
                [&](const effect::WebLogin &) { m_webChannel.login(); },
                [&](const effect::TrackState &state) { platform().analytics->trackState(state.name, state.data); },
                [&](const effect::Console &line) { console::log(line.text); },
                [&]<OverlayEffect Effect>(const Effect &overlay) { m_overlays->present(overlay); },
            },
            step);
    }
    // A reply is in sight from its first frame, not half under the bar until the scroll below.
    if (firstRow && sendMessageImmediately)
        m_transcript->reveal(*firstRow);
    if (plan.scrollsLater) {
        // For three planned rows, the third from the end goes to the top after 1.5 seconds,
        // counted in the list as it is then. If deleteMessage() has run meanwhile, the
        // conversation number differs and the scroll is dropped.
        after(envelopeScrollDelay, this, [this, count = plan.rowCount, conversation = m_conversation] {
            if (conversation == m_conversation)
                m_transcript->scrollToLast(count);
        });
    }
}

void ViewController::deleteMessage()
{
    if (m_session.isClosed())
        return;
    // Raising the number first makes deferred scrolls and history loads of the old conversation
    // give up when their turn comes.
    ++m_conversation;
    m_session.startOver();
    // What the channel remembers of seen messages goes with the conversation, as do the history,
    // the pages being measured and the rows; leftovers would mix with the new session.
    m_channel.forgetSeenMessages();
    m_history.deleteMessage();
    m_htmlRows->clear();
    m_transcript->clear();
    // From here on it goes as in viewDidLoad(), except that no history is replayed: start the
    // session, then the channel.
    m_session.start();
    m_history.checkHadHistory();
    startChannel();
}

void ViewController::insertCustomerText(const QString &text, const TextOrigin &origin)
{
    if (m_session.isClosed())
        return;
    const QDateTime now = platform().scheduler->now();
    // An empty text gets no bubble but is still submitted, so an origin alone can have an effect.
    // Bubble and outbox share one time.
    if (!text.isEmpty())
        m_transcript->insertCustomerText(text, now);
    m_outbox.submit(text, origin, now);
}

void ViewController::resizeEvent(QResizeEvent *)
{
    // The list needs its new width before the pages are compared with it.
    layOut();
    m_htmlRows->followWidth();
}

void ViewController::layOut()
{
    BaseAccessoryView *bar = m_inputBar->baseAccessoryView();
    // The bar is placed by its full height, stack above it included, but the list ends at the
    // lower part alone. With a screen of 800, a bottom stack of 60 and a top stack of 40, the list
    // is 740 high and is told of 40 that float over its end.
    const int barHeight = bar->sizeHint().height();
    bar->setGeometry(0, height() - barHeight, width(), barHeight);
    // Before its first layout the bottom stack may have no height; the intrinsic size then stands
    // in for it.
    const int bottom =
        bar->bottomStackView()->height() > 0 ? bar->bottomStackView()->height() : bar->intrinsicContentSize().height();
    MessageCollectionView *list = m_transcript->messageCollectionView();
    // On a screen lower than the bar, the list shrinks to nothing instead of getting a negative
    // height.
    list->setGeometry(0, 0, width(), std::max(0, height() - bottom));
    list->setFloatingHeight(bar->topStackHeight());
}

void ViewController::clear()
{
    // viewWillClose() and the destructor both come here; the closed session marks that the work is
    // done.
    if (m_session.isClosed())
        return;
    // Closed before anything else, so that whatever the steps below set off finds isClosed() true
    // and adds no rows and starts no voice. The transcript is not emptied here.
    m_session.close();
    m_channel.stopPolling();
    m_webChannel.stop();
    m_htmlRows->clear();
    m_voice->clear();
    m_locationCheck->clear();
    m_overlays->clear();
    m_forms->clear();
    // The prompt refers to this screen, which the platform's location service may outlive.
    m_location->setConsentPrompt({});
    m_idle.stop();
    m_history.clear();
    CacheManager::shared().clearCache();
}

void ViewController::kivraTimerAction()
{
    // The host hears of the expiry before the chat closes.
    goToPXW({"KivraExpire", "", "", "", "", ""});
    dismissChat();
}

void ViewController::goToPXW(const QStringList &arguments)
{
    // value() gives an empty string for a missing entry, so a list shorter than six, as a back
    // end's call may hold, reaches the host padded and without an index error.
    const QStringList &a = arguments;
    m_messageCore.goToPXW(a.value(0), a.value(1), a.value(2), a.value(3), a.value(4), a.value(5));
}

void ViewController::keepMeasuredPage(const QString &contentId, const QString & /*page*/, QSizeF size)
{
    // A message shown again from the history then needs no second measurement. Its size alone is saved: the page
    // is the one that its text makes again.
    m_history.keepPageSize(contentId, boundedPageSize(size, WebMessageLayout::width()));
}

void ViewController::dismissChat()
{
    // A screen that sits in no navigation controller has nothing to dismiss it, and the call does
    // nothing.
    if (NavigationController *controller = navigationController())
        controller->dismiss();
}

AttributedText navigationTitle()
{
    // Only a development build shows the version, in the error colour after the name; otherwise
    // the title is the name and its space.
    const QString suffix = isDev() ? sdkVersion() + " Dev" : QString();
    AttributedText title{{QString(assistantName) + ' ', fonts::h3(), palette::Text::primary}};
    if (!suffix.isEmpty())
        title.append({suffix, fonts::h3(), palette::Text::error});
    return title;
}

}  // namespace kivra
