#pragma once

#include "ui/kit/button.h"
#include "ui/kit/custom_view.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"

namespace kivra {

/// The notice over the whole screen that voice input needs the microphone, and where to allow it. Its button takes
/// it away; it can be shown again as it is.
class MicrophonePopview : public CustomView {
    Q_OBJECT

public:
    static constexpr char title[] = "開啟麥克風服務";
    static constexpr char content[] = "使用此功能需在手機裡開啟麥克風/語音辨識權限喔！\n"
                                      "請至手機設定>應用程式>找到「東瑞聯信行動網路銀行」\n"
                                      "開啟「麥克風」及「語音辨識」授權。";
    static constexpr char buttonTitle[] = "我知道了";

    explicit MicrophonePopview(QWidget *parent = nullptr);

    ImageView *topImageView() const { return m_topImageView; }
    Label *titleLabel() const { return m_titleLabel; }
    Label *contentLabel() const { return m_contentLabel; }
    Button *bottomButton() const { return m_bottomButton; }
    Box *backgroundView() const { return m_backgroundView; }

    /// Takes the notice away, then says so.
    void bottomButtonPressed();

signals:
    void closeMicrophonePopview();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ImageView *m_topImageView;
    Label *m_titleLabel;
    Label *m_contentLabel;
    Button *m_bottomButton;
    Box *m_backgroundView;
};

}  // namespace kivra
