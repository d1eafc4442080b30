/*
 * Turns what happens in the input bar, its menus and its overlays into signals for the chat and
 * requests on the channel. Typed text and chosen suggestions leave as `customerText` with a typed
 * origin, while links and common intents are sent from here, with at most an echo to show. Where a
 * menu has to go first, the text or request waits in the completion of the bar's change. The text
 * line may not exist yet, so code that merely cleans it up asks for the one already made and
 * accepts null.
 */
#include "ui/chat/input_bar_controller.h"

#include "base/sorting.h"
#include "platform/platform.h"
#include "ui/kit/windows.h"

#include <QTextBoundaryFinder>

namespace kivra {

namespace {

constexpr Duration resignDelay = 200ms;

// Counts characters as the customer sees them, so an emoji of several code units is one. For "ab"
// the finder stops at 1 and 2 and then answers -1, which gives 2; empty text gives 0.
qsizetype graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

}  // namespace

// The two empty outcomes differ: no value means too little was typed, and an empty list means
// nothing matched. `onTextTyping` leaves the bar as it is for the first and takes the suggestions
// away for the second.
std::optional<QStringList> suggestionsFor(const QString &typed, const QList<TransferInitSession::AutoComplete> &entries)
{
    if (graphemeCount(typed) < 2)
        return std::nullopt;
    QList<TransferInitSession::AutoComplete> sorted = entries;
    // Positions are compared as text, so "10" comes before "2". Entries with equal positions keep
    // the order in which they came.
    std::ranges::stable_sort(sorted, {}, &TransferInitSession::AutoComplete::order);
    QStringList found;
    for (const auto &entry : std::as_const(sorted)) {
        // A match may lie anywhere in the title: "pay" finds "Repay a loan".
        if (entry.title.toUpper().contains(typed.toUpper()))
            found << entry.title;
    }
    return found;
}

InputBarController::InputBarController(QWidget *screen, TransferChannel &channel, QObject *parent)
    : QObject(parent),
      m_screen(screen),
      m_channel(channel),
      m_bar(new BaseAccessoryView(screen)),
      m_optionalView(new OptionalView(screen)),
      m_optionListView(new OptionListView(screen))
{
    m_optionalView->hide();
    m_optionListView->hide();
    m_bar->setBackgroundColor(Qt::transparent);
    connect(m_bar, &BaseAccessoryView::onScrollingButtonClicked, this, &InputBarController::scrollToBottomWanted);

    // The text line may be made later or exist already, so both cases are covered.
    // `listenToTextBar` adds connections on each call and must run once per text line.
    connect(m_bar, &BaseAccessoryView::textInputAccessoryViewMade, this, &InputBarController::listenToTextBar);
    if (TextInputAccessoryView *text = m_bar->madeTextInputAccessoryView())
        listenToTextBar(text);

    SwitchInputModeView *switcher = m_bar->switchAccessoryView();
    connect(switcher, &SwitchInputModeView::selectedKeyboard, this, [this] {
        // The focus is set in the completion, once the bar has changed to the keyboard.
        m_bar->show(AccessoryViewTypes::keyboard, BaseAccessoryView::slideDuration,
                    [this](bool) { m_bar->textInputAccessoryView()->typingTextView()->setFocus(); });
    });
    connect(switcher, &SwitchInputModeView::selectedMic, this, &InputBarController::voiceWanted);

    connect(m_optionalView, &OptionalView::requestType, this, &InputBarController::requestType);
    // Undoes what `onOptionsButtonClicked` did to the bar: the shadow goes and the hidden menu
    // returns, if it still exists.
    connect(m_optionalView, &OptionalView::leaveHandler, this, [this] {
        m_bar->shadowView()->hide();
        if (m_kivraMenuView)
            m_kivraMenuView->show();
    });
    connect(m_optionListView, &OptionListView::selectedCommonIntent, this,
            [this](CommonIntentType intent) { sendCommonIntent(titleOf(intent), codeOf(intent)); });
}

void InputBarController::listenToTextBar(TextInputAccessoryView *text)
{
    connect(text, &TextInputAccessoryView::onPassButtonClicked, this, [this](const QString &typed) {
        sendMessage(typed);
        handleResignFirstResponder(true);
    });
    connect(text, &TextInputAccessoryView::onOptionsButtonClicked, this, &InputBarController::onOptionsButtonClicked);
    connect(text, &TextInputAccessoryView::onVoiceButtonClicked, this, [this] {
        handleResignFirstResponder(false);
        emit voiceWanted();
    });
    connect(text, &TextInputAccessoryView::onTextTyping, this, &InputBarController::onTextTyping);
}

void InputBarController::leaveTextBar()
{
    if (TextInputAccessoryView *text = m_bar->madeTextInputAccessoryView())
        text->typingTextView()->clearFocus();
}

void InputBarController::showSwitcher(Callback then)
{
    // An empty `then` leaves the completion empty, because the wrapper calls it without checking.
    BaseAccessoryView::Completion completion;
    if (then)
        completion = [then = std::move(then)](bool) { then(); };
    m_bar->show(AccessoryViewTypes::switcher, BaseAccessoryView::slideDuration, std::move(completion));
}

void InputBarController::showMenu(const MenuType &menuType)
{
    auto *menu = new KivraMenuView(menuType);
    connect(menu, &KivraMenuView::didSelectLinkList, this, &InputBarController::didSelectLinkList);
    connect(menu, &KivraMenuView::didSelectAutoComplete, this, &InputBarController::didSelectAutoComplete);
    // The pointer is what other methods test to learn whether a menu is up; it turns null by
    // itself when the menu is destroyed.
    m_kivraMenuView = menu;
    m_bar->insertCustomToTopStackView(menu);
}

void InputBarController::clearMenu()
{
    // Reset at once instead of when the view is destroyed, so `onTextTyping` may offer suggestions
    // from here on.
    m_kivraMenuView = nullptr;
    m_bar->insertCustomToTopStackView(nullptr);
}

void InputBarController::handleResignFirstResponder(bool showSwitcher)
{
    leaveTextBar();
    m_resignTimer.start(resignDelay, [this, showSwitcher] {
        // The bar may have reached the switch during the delay, so it is asked again here. The
        // parameter hides the method of the same name, hence `this->`.
        if (showSwitcher && m_bar->accessoryTypes() != AccessoryViewTypes::switcher)
            this->showSwitcher();
    });
}

void InputBarController::sendMessage(const QString &text)
{
    m_kivraMenuView = nullptr;
    m_bar->insertCustomToTopStackView(nullptr, [this, text] { emit customerText(text, TextOrigin::typed()); });
}

void InputBarController::showOptionList()
{
    if (m_optionListView)
        m_optionListView->present(overlayHostOf(m_screen));
}

// Action 4 opens an address and sends nothing; other actions send the link to the service. Their
// echo is `lAlt` for action 1, none for 16 and `lText` for the rest, including a link without an
// action, which counts as 0.
void InputBarController::didSelectLinkList(const DorvelLinkList &link)
{
    handleResignFirstResponder(true);
    const qint64 action = link.lAction.value_or(0);
    if (action == 4) {
        // A missing address becomes an empty URL, which is not valid, so nothing opens.
        if (const QUrl address(link.lUrl.value_or(QString()), QUrl::StrictMode); address.isValid())
            platform().opener->open(address);
        return;
    }
    const QString echo = action == 1    ? link.lAlt.value_or(QString())
                         : action == 16 ? QString()
                                        : link.lText.value_or(QString());
    const bool showsEcho = action != 16;
    // Captures copies, since it may run after this method has returned. The echo goes out before
    // the request, so the customer's words come ahead of the answer.
    const auto send = [this, link, echo, showsEcho] {
        if (showsEcho)
            emit customerText(echo, TextOrigin::echo());
        m_channel.requestTransSendMsg(std::nullopt, "4", link.isHideIndicator, SendMsgParamType::link(link));
    };
    // With a menu to remove, sending waits for the bar's change; otherwise it happens now.
    if (link.isNeedRemoveMenu) {
        m_kivraMenuView = nullptr;
        m_bar->insertCustomToTopStackView(nullptr, send);
    } else {
        send();
    }
}

void InputBarController::didSelectAutoComplete(const QString &suggestion)
{
    emptyTextBar();
    leaveTextBar();
    m_bar->insertCustomToTopStackView(nullptr,
                                      [this, suggestion] { emit customerText(suggestion, TextOrigin::typed()); });
}

void InputBarController::onTextTyping(const QString &text)
{
    if (text.isEmpty()) {
        m_bar->insertAutoComplete(nullptr);
        return;
    }
    const std::optional<QStringList> suggestions = suggestionsFor(text, m_channel.autoCompleteModels());
    if (!suggestions)
        return;
    if (suggestions->isEmpty()) {
        m_bar->insertAutoComplete(nullptr);
        return;
    }
    // A menu of the assistant keeps its place, and suggestions are not shown beside it.
    if (m_kivraMenuView)
        return;
    // As high as the screen leaves above the bar, less the strip of shadow and a margin at the top.
    const int maxHeight = m_screen->height() - m_bar->height() - BaseAccessoryView::stripHeight;
    // The height is kept from going negative: a screen of 300 with a bar of 320 would give less
    // than zero, and the list gets 0.
    auto *menu = new KivraMenuView(MenuType::showcase(
        MenuType::Vertical{}, MenuType::AutoComplete{*suggestions, static_cast<double>(std::max(maxHeight, 0)), text}));
    connect(menu, &KivraMenuView::didSelectAutoComplete, this, &InputBarController::didSelectAutoComplete);
    m_bar->insertAutoComplete(menu);
    emit scrollToBottomWanted();
}

// Works as a switch: the first press opens the overlay, and a press while it is open closes it.
void InputBarController::onOptionsButtonClicked()
{
    if (!m_optionalView)
        return;
    if (m_kivraMenuView)
        m_kivraMenuView->hide();
    if (m_optionalView->isPresented()) {
        // Emitted by hand so that the handler from the constructor brings the menu back, which was
        // hidden just above.
        emit m_optionalView->leaveHandler();
        m_optionalView->dismiss();
        return;
    }
    m_bar->setScrollingButtonHidden(false);
    m_bar->setAccessoryTypes(AccessoryViewTypes::keyboard);
    // The overlay opens from the completion, when the bar has its new form. The view is checked
    // again there because it may be gone by then.
    m_bar->animationAccessoryView(Duration::zero(), [this](bool) {
        if (!m_optionalView)
            return;
        m_bar->shadowView()->show();
        m_optionalView->present(overlayHostOf(m_screen));
    });
}

// The request already carries the message, so the text goes to the chat as an echo and is not sent
// twice.
void InputBarController::requestType(const QString &message, const QString &secondBotIntent)
{
    sendCommonIntent(message, secondBotIntent);
    emit customerText(message, TextOrigin::echo());
    m_kivraMenuView = nullptr;
    m_bar->insertCustomToTopStackView(nullptr);
    emptyTextBar();
}

void InputBarController::sendCommonIntent(const QString &text, const QString &code)
{
    m_channel.requestTransSendMsg(
        text, "1", false, SendMsgParamType::sendCommonIntent({.intent = "commonIntent", .secondBotIntent = code}));
}

void InputBarController::emptyTextBar()
{
    if (TextInputAccessoryView *text = m_bar->madeTextInputAccessoryView())
        text->clearText();
}

}  // namespace kivra
