#pragma once

#include "platform/scheduler.h"
#include "services/transfer/send_msg_parameters.h"
#include "ui/kit/custom_view.h"

namespace kivra {

class Button;
class ImageView;
class Label;

/// A lottery over a dimmed screen: the prize, the draws left, and a button that plays the scratch animation for three
/// seconds and then reports the draw. Each dialog draws once.
class PrizeDrawView : public CustomView {
    Q_OBJECT

public:
    static constexpr Duration drawDuration = 3s;

    PrizeDrawView(qint64 lotteryCount, const QString &lotteryId, const QString &mainImg, const QString &scratchImg,
                  const QString &token, QWidget *parent = nullptr);

    bool isRunning() const { return m_isRunning; }
    ImageView *mainImgView() const { return m_mainImgView; }
    Button *runButton() const { return m_runButton; }
    Button *closeBtn() const { return m_closeBtn; }

    /// Starts the draw, as the draw button does.
    void run();

    /// Closes without drawing, as the close button does.
    void closePage();

signals:
    /// The draw is done: the record to send. The dialog is on its way out.
    void sendDataBack(const kivra::TransferSendMsg::Parameters::PrizeDraw &input);

    /// Closed without drawing.
    void normalClose();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPicture(const QString &address);

    QString m_lotteryId;
    QString m_token;
    QString m_scratchImg;
    bool m_isRunning = false;
    bool m_isDone = false;
    Button *m_closeBtn;
    ImageView *m_mainImgView;
    QWidget *m_countLine;
    Label *m_runningLabel;
    Button *m_runButton;
    Timer m_draw;
};

}  // namespace kivra
