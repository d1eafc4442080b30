#pragma once

#include <QByteArray>
#include <QWidget>

#include <functional>

namespace kivra {

/// Takes one photo with the computer's camera. Without a camera it says so, as a phone does when the camera may not
/// be used.
class CameraDialog : public QWidget {
public:
    using Taken = std::function<void(const QByteArray &jpeg)>;

    /// Covers `over`; `taken` receives the photo, unless the customer cancels.
    static void open(QWidget *over, Taken taken);

private:
    CameraDialog(QWidget *over, Taken taken);
};

}  // namespace kivra
