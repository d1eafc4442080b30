/*
 * Lays a name panel over a dimmed background, judges the typed name as it changes and reports the
 * outcome once as an OverlayAnswer. The constructor stacks the pictures, the name step and the
 * start step in one column, with the start step hidden. Each change of the field runs through
 * textDidChange() to showState(), which sets the border, the confirm button and the error text
 * together. With m_isKeyin set, both buttons of the name step lead to changeToStartView() and the
 * start button calls finish(); otherwise both call finish() directly. finish() emits the answer
 * and then removes the view.
 */
#include "ui/overlays/nick_name_set_view.h"

#include "ui/kit/button.h"
#include "ui/kit/image_view.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/label.h"
#include "ui/kit/layout_tables.h"
#include "ui/kit/stack.h"
#include "ui/kit/text_field.h"

#include <QMouseEvent>

namespace kivra {

namespace {

constexpr char errorText[] = "暱稱限用中文、英文或數字";
constexpr int headerHeight = 150;
constexpr int borderWidth = 2;

Button *dialogButton(const QString &title)
{
    auto *button = new Button(title);
    button->setTitleFont(fonts::bodyM());
    button->setCornerRadius(6);
    button->setAccessibleName(title);
    button->setFixedHeight(Button::largeHeight);
    return button;
}

/// The pictures of a first naming: a scene, the assistant, and a name tag waiting for a name.
class PictureStage : public Box {
public:
    PictureStage(ImageView *scene, ImageView *assistant, ImageView *nameTag)
        : m_scene(scene), m_assistant(assistant), m_nameTag(nameTag)
    {
        // The stage takes ownership here. Qt stacks later children above earlier ones, so the
        // scene has to come first to stay behind the other two.
        for (ImageView *picture : {scene, assistant, nameTag})
            picture->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int middle = width() / 2;
        m_scene->setGeometry(rect());
        // The two pictures are placed from the middle, so they keep their distance at every width.
        // At a width of 360 the middle is 180: the assistant spans x 62 to 158 and the name tag x
        // 174 to 310. Their lower edges, at 126 and 112, stay within headerHeight.
        m_assistant->setGeometry(middle - 118, 30, 96, 96);
        m_nameTag->setGeometry(middle - 6, 44, 136, 68);
    }

private:
    ImageView *m_scene;
    ImageView *m_assistant;
    ImageView *m_nameTag;
};

Box *panel()
{
    auto *view = new Box(palette::white);
    view->round(topCorners, NickNameSetView::panelRadius);
    return view;
}

}  // namespace

NickNameSetView::NickNameSetView(bool isKeyin, const DorvelContent &content, QWidget *parent)
    : CustomView(parent),
      m_isKeyin(isKeyin),
      m_content(content),
      m_mView(new Box(palette::Other::black40, 0, this)),
      m_keyboard(std::make_unique<KeyboardObserver>())
{
    // The builders create the widgets that the connections and showState() below use, so they have
    // to run first.
    m_header = makeHeader();
    m_userView = makeUserView();
    m_startView = makeStartView();
    // The leading stretch takes the spare height and keeps the visible step at the bottom. A
    // hidden widget takes no room in a Qt layout, so the start step moves into the place of the
    // name step.
    m_mView->setLayout(column({stretch(), m_header, m_userView, m_startView}));
    m_startView->hide();
    m_header->setVisible(m_isKeyin);
    if (m_isKeyin) {  // The pictures above hold the rounded corners.
        m_userView->round(topCorners, 0);
        m_startView->round(topCorners, 0);
    }

    // The check depends on the text still being composed as well as on the committed text, so it
    // has to run when either changes.
    connect(m_userTextField, &QLineEdit::textChanged, this, &NickNameSetView::textDidChange);
    connect(m_userTextField, &TextField::composingTextChanged, this, &NickNameSetView::textDidChange);
    connect(m_userTextField, &QLineEdit::returnPressed, this, [this] { m_userTextField->clearFocus(); });
    // The callbacks capture `this`; the observer is a unique_ptr member and goes when the view
    // does.
    m_keyboard->addNotification(KeyboardNotification::willShow, [this](const KeyboardChange &change) {
        adjustBottomHeight(change.keyboardFrame.height());
    });
    m_keyboard->addNotification(KeyboardNotification::willHide,
                                [this](const KeyboardChange &) { adjustBottomHeight(0); });
    // No textChanged has arrived yet, so the first look is set by hand: confirm disabled and no
    // error text.
    showState(NickNameState::empty);
}

// Defaulted here rather than in the header, where KeyboardObserver is only declared: unique_ptr
// needs the complete type to delete it.
NickNameSetView::~NickNameSetView() = default;

bool NickNameSetView::isShowingStartView() const
{
    // Asks for the step's own hidden flag. isVisible() would also be false while the whole dialog
    // is still hidden, as it is for a moment after OverlayPresenter creates it.
    return !m_startView->isHidden();
}

QWidget *NickNameSetView::makeHeader()
{
    m_backgroundImageView = new ImageView(Image::named("nickname_image_background_1"));
    m_backgroundImageView->setContentMode(ContentMode::scaleAspectFill);
    m_backgroundImageView->round(topCorners, panelRadius);
    m_kivraImageView = new ImageView(Image::named("nickname_kivra"));
    m_descImageView = new ImageView(Image::named("nickname_desc"));
    auto *header = new PictureStage(m_backgroundImageView, m_kivraImageView, m_descImageView);
    header->setFixedHeight(headerHeight);
    for (ImageView *picture : {m_backgroundImageView, m_kivraImageView, m_descImageView})
        picture->setVisible(m_isKeyin);
    return header;
}

Box *NickNameSetView::makeUserView()
{
    Box *view = panel();
    m_userLabel = new Label(m_content.label.value_or(QString()), fonts::bodyM());
    m_userLabel->setLines(0);
    m_userTextField = new TextField(m_content.placeholder.value_or(QString()));
    m_userTextField->setFramed(false);
    // Reads the finished label, so a missing label and an empty one both fall back to the fixed
    // name.
    m_userTextField->setAccessibleName(m_userLabel->text().isEmpty() ? QStringLiteral("暱稱") : m_userLabel->text());
    m_userEnterView = new Box(palette::white, 6);
    m_userEnterView->setLayout(column({m_userTextField}, {.margins = edgeInsets(0, 12, 0, 12)}));
    m_userEnterView->setFixedHeight(TextField::standardHeight);
    m_userErrorLabel = new Label(errorText, fonts::footNoteR(), palette::Text::error);
    QSizePolicy keepsRoom = m_userErrorLabel->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);  // So that the buttons stay where the customer expects them.
    m_userErrorLabel->setSizePolicy(keepsRoom);

    m_cancelBtn = dialogButton(m_isKeyin ? QStringLiteral("跳過") : QStringLiteral("取消"));
    m_cancelBtn->setLook({.title = palette::Text::primary, .border = palette::Contents::green1});
    m_confirmBtn = dialogButton(QStringLiteral("確認"));
    m_confirmBtn->setLook({.title = palette::Text::primary, .fill = palette::Contents::green1});
    m_confirmBtn->setDisabledLook({.title = palette::white, .fill = palette::Contents::disable});

    // showState() enables this button only for a valid name, so the greeting gets a name that has
    // passed nickNameState().
    m_confirmBtn->addTouchUpInside([this] {
        if (m_isKeyin)
            changeToStartView(m_userTextField->text(), true);
        else
            finish(NickNameExit::confirmed);
    });
    // A skip greets by the name in the record, or by an empty one if it has none. The `false` ends
    // up in m_isConfirm and later tells the answer that the name was skipped.
    m_cancelBtn->addTouchUpInside([this] {
        if (m_isKeyin)
            changeToStartView(m_content.userName.value_or(QString()), false);
        else
            finish(NickNameExit::cancelled);
    });
    setEscapeControl(m_cancelBtn);  // Skip or cancel; the start step that follows a skip has no way out but its own.

    view->setLayout(column({m_userLabel, gap(12), m_userEnterView, gap(6), m_userErrorLabel, gap(20),
                            row({{m_cancelBtn, 1}, {m_confirmBtn, 1}}, {.spacing = 12})},
                           {.margins = edgeInsets(28, 24, 32, 24)}));
    return view;
}

Box *NickNameSetView::makeStartView()
{
    Box *view = panel();
    m_startTitleLabel = new Label({}, fonts::h3(), palette::Text::btGreen);
    m_startTitleLabel->setAlignment(Qt::AlignHCenter)->setLines(0);
    m_startContentLabel = new Label;
    m_startContentLabel->setAttributeText(
        TextInputMode::htmlText({.text = m_content.content.value_or(QString()),
                                 .font = fonts::bodyL(),
                                 .textColor = palette::Text::primary,
                                 .alignment = Qt::AlignHCenter,
                                 .lines = 0,
                                 .maximumLineHeight = MessageLayout::lineHeightOfOthers}));
    m_startContentLabel->setAccessibleName(m_startContentLabel->text());
    m_startChatBtn = dialogButton(QStringLiteral("開始聊天"));
    m_startChatBtn->setLook({.title = palette::Text::primary, .fill = palette::Contents::green1});
    m_startChatBtn->addTouchUpInside([this] { finish(NickNameExit::started); });
    view->setLayout(column({m_startTitleLabel, gap(8), m_startContentLabel, gap(24), m_startChatBtn},
                           {.margins = edgeInsets(28, 24, 32, 24)}));
    return view;
}

void NickNameSetView::textDidChange()
{
    // What an input method is still composing is no name yet: it is judged once it is committed.
    if (!m_userTextField->composingText().isEmpty())
        return;
    const QString text = m_userTextField->text();
    // setText() emits textChanged, which calls this method again before it returns. `text` still
    // holds the long version, so going on to showState() would overwrite the nested result. For
    // "abcdefghijkl!" the nested call finds twelve letters and shows valid, while the old text
    // would be judged invalid for its "!".
    if (const QString clipped = clippedNickName(text); clipped != text) {
        m_userTextField->setText(clipped);  // Judged again through textChanged.
        return;
    }
    showState(nickNameState(text));
}

void NickNameSetView::showState(NickNameState state)
{
    m_state = state;
    const QColor border = state == NickNameState::empty   ? palette::Contents::disable
                          : state == NickNameState::valid ? palette::Contents::primary
                                                          : palette::Contents::red;
    m_userEnterView->setBorder(border, borderWidth);
    m_confirmBtn->setEnabled(state == NickNameState::valid);
    // An empty field blocks confirming but is no error; the text appears only when something not
    // allowed has been typed.
    m_userErrorLabel->setVisible(state == NickNameState::invalid);
}

// There is no way back from here to the name step. Its field is hidden but neither cleared nor
// deleted, because finish() still reads the text from it.
void NickNameSetView::changeToStartView(const QString &userName, bool isConfirm)
{
    m_backgroundImageView->setImage(Image::named("nickname_image_background_2"));
    m_userTextField->clearFocus();
    m_userView->hide();
    m_descImageView->hide();
    m_kivraImageView->hide();  // The second scene holds the assistant already.
    m_startView->show();
    // Has to be stored before the start button can be pressed, since finish() passes it on to
    // nickNameAnswer().
    m_isConfirm = isConfirm;
    m_startTitleLabel->setText(nickNameGreeting(m_content, userName));
    m_startTitleLabel->setAccessibleName(m_startTitleLabel->text());
    m_startChatBtn->setFocus();
}

void NickNameSetView::finish(NickNameExit exit)
{
    // Sets the flag and tests its old value in one step, so a second press sends no second answer.
    if (std::exchange(m_isFinished, true))
        return;
    // Emitted before remove(), so the receiver runs while the dialog and its field still exist.
    emit removeViewHandler(nickNameAnswer(m_content, exit, m_userTextField->text(), m_isConfirm));
    remove();
}

void NickNameSetView::mousePressEvent(QMouseEvent *event)
{
    m_userTextField->clearFocus();  // A touch beside the field closes the keyboard.
    CustomView::mousePressEvent(event);
}

void NickNameSetView::resizeEvent(QResizeEvent *)
{
    // m_mView is placed by hand and not by a layout of this view, so each resize has to place it
    // again, with the last known keyboard height.
    adjustBottomHeight(m_keyboardHeight);
}

void NickNameSetView::adjustBottomHeight(int keyboardHeight)
{
    m_keyboardHeight = keyboardHeight;
    // The content keeps its full size and moves up as a whole. In a view 800 high with a keyboard
    // of 300, it runs from -300 to 500, so the panel at its bottom rests on the keyboard's upper
    // edge. A height of 0 puts it back.
    m_mView->setGeometry(0, -keyboardHeight, width(), height());
}

}  // namespace kivra
