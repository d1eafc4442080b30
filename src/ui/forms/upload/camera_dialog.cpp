/*
 * Covers a widget with a black sheet that shows a live camera preview, and hands one photo to a
 * callback as JPEG bytes. open() builds the sheet when a video input exists and shows an alert
 * otherwise. Camera, session and capture object are children of the sheet, so deleting it, on
 * cancel or after a shot, ends the capture too.
 */
#include "ui/forms/upload/camera_dialog.h"

#include "base/console.h"
#include "ui/kit/alert.h"
#include "ui/kit/button.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoWidget>

namespace kivra {

void CameraDialog::open(QWidget *over, Taken taken)
{
    if (QMediaDevices::videoInputs().isEmpty()) {
        Alert::present(over, "請開啟相機權限", "使用此功能需要開啟相機的權限",
                       {{"取消", {}, true},
                        {"開啟權限", [] { console::log("The camera is set up in the system's own settings"); }}});
        return;
    }
    (new CameraDialog(over, std::move(taken)))->show();
}

CameraDialog::CameraDialog(QWidget *over, Taken taken) : QWidget(over)
{
    setGeometry(over->rect());
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    setPalette(colors);
    auto *camera = new QCamera(QMediaDevices::defaultVideoInput(), this);
    auto *session = new QMediaCaptureSession(this);
    auto *capture = new QImageCapture(this);
    // Made without a parent; adding it to the layout below gives it to the dialog, which then
    // deletes it.
    auto *preview = new QVideoWidget;
    session->setCamera(camera);
    session->setImageCapture(capture);
    session->setVideoOutput(preview);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(preview, 1);
    auto *buttons = new QHBoxLayout;
    Button *cancel = Button::secondary("取消");
    Button *shoot = Button::primary("拍照");
    buttons->addWidget(cancel);
    buttons->addWidget(shoot);
    layout->addLayout(buttons);
    cancel->addTouchUpInside([this] { deleteLater(); });
    shoot->addTouchUpInside([capture] { capture->capture(); });
    // With `this` as context the connection ends with the dialog, so a capture that finishes after
    // a cancelled dialog is destroyed does not reach `taken`.
    connect(capture, &QImageCapture::imageCaptured, this, [this, taken = std::move(taken)](int, const QImage &image) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 100);
        taken(jpeg);
        deleteLater();
    });
    camera->start();
    shoot->setFocus();
}

}  // namespace kivra
