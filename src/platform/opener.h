#pragma once

#include <QString>
#include <QUrl>

namespace kivra {

/// The one way by which an address leaves for the system's browser, dialler or mail program.
///
/// A desktop hands an address to whatever program claims its scheme, and some of those mount shares, run commands or
/// attach files. So only three kinds leave: web addresses (http or https, with a host), telephone numbers (`tel:`
/// with digits and the usual separators) and e-mail (`mailto:` with no other parameters than subject, body, cc and
/// bcc). Anything else is refused with one console line.
class Opener {
public:
    virtual ~Opener() = default;

    static bool canOpen(const QUrl &url);

    /// Answers whether the address was handed over.
    bool open(const QUrl &url);
    bool open(const QString &address) { return open(QUrl(address.trimmed())); }

private:
    virtual bool launch(const QUrl &url) = 0;
};

class SystemOpener final : public Opener {
    bool launch(const QUrl &url) override;
};

}  // namespace kivra
