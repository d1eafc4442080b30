#pragma once

#include "ui/kit/custom_view.h"
#include "ui/overlays/overlay_answers.h"

namespace kivra {

class Button;
class ImageView;
class KeyboardObserver;
class Label;
class TextField;

/// The dialog in which the customer chooses the name by which the assistant calls them. A first naming
/// (`isKeyin`) greets the customer by the name before the chat goes on; a change of name answers at once.
class NickNameSetView : public CustomView {
    Q_OBJECT

public:
    static constexpr int panelRadius = 24;

    NickNameSetView(bool isKeyin, const DorvelContent &content, QWidget *parent = nullptr);
    ~NickNameSetView() override;

    bool isKeyin() const { return m_isKeyin; }
    bool isConfirm() const { return m_isConfirm; }
    NickNameState state() const { return m_state; }
    bool isShowingStartView() const;

    Box *mView() const { return m_mView; }
    TextField *userTextField() const { return m_userTextField; }
    Box *userEnterView() const { return m_userEnterView; }
    Label *userErrorLabel() const { return m_userErrorLabel; }
    Button *confirmBtn() const { return m_confirmBtn; }
    Label *startTitleLabel() const { return m_startTitleLabel; }
    ImageView *backgroundImageView() const { return m_backgroundImageView; }

signals:
    /// Just before the dialog goes: the text and the record to send.
    void removeViewHandler(const kivra::OverlayAnswer &answer);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeHeader();
    Box *makeUserView();
    Box *makeStartView();
    void textDidChange();
    void showState(NickNameState state);
    void changeToStartView(const QString &userName, bool isConfirm);
    void finish(NickNameExit exit);
    void adjustBottomHeight(int keyboardHeight);

    bool m_isKeyin;
    DorvelContent m_content;
    bool m_isConfirm = false;
    bool m_isFinished = false;
    NickNameState m_state = NickNameState::empty;
    Box *m_mView;
    QWidget *m_header = nullptr;
    ImageView *m_backgroundImageView = nullptr;
    ImageView *m_kivraImageView = nullptr;
    ImageView *m_descImageView = nullptr;
    Box *m_userView = nullptr;
    Label *m_userLabel = nullptr;
    Box *m_userEnterView = nullptr;
    TextField *m_userTextField = nullptr;
    Label *m_userErrorLabel = nullptr;
    Button *m_confirmBtn = nullptr;
    Button *m_cancelBtn = nullptr;
    Box *m_startView = nullptr;
    Label *m_startTitleLabel = nullptr;
    Label *m_startContentLabel = nullptr;
    Button *m_startChatBtn = nullptr;
    std::unique_ptr<KeyboardObserver> m_keyboard;
    int m_keyboardHeight = 0;
};

}  // namespace kivra
