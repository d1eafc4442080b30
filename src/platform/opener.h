#pragma once

#include <QString>
#include <QUrl>

namespace kivra {

/// The one way by which an address leaves for the system's browser, dialler or another application.
class Opener {
public:
    virtual ~Opener() = default;

    /// False for what would reach local files or run code: `file:`, `qrc:`, `data:`, `javascript:` and bare paths.
    static bool canOpen(const QUrl &url);

    /// Answers whether the address was handed over.
    bool open(const QUrl &url) { return canOpen(url) && launch(url); }
    bool open(const QString &address) { return open(QUrl(address.trimmed())); }

private:
    virtual bool launch(const QUrl &url) = 0;
};

class SystemOpener final : public Opener {
    bool launch(const QUrl &url) override;
};

}  // namespace kivra
