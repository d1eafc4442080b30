#include "bank/exchange.h"

#include <QUrl>

namespace kivra::bank {

namespace {

QString decoded(QByteArray text, int times)
{
    for (int time = 0; time < times; ++time)
        text = QByteArray::fromPercentEncoding(text);
    return QString::fromUtf8(text);
}

Items itemsOf(const QByteArray &text, int times)
{
    Items items;
    for (const QByteArray &field : text.split('&')) {
        if (field.isEmpty())
            continue;
        const qsizetype equals = field.indexOf('=');
        const QByteArray name = equals < 0 ? field : field.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : field.mid(equals + 1);
        items.append({decoded(name, times), decoded(value, times)});
    }
    return items;
}

}  // namespace

QByteArray BankRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

Items BankRequest::queryItems() const
{
    return itemsOf(query, 2);
}

Items BankRequest::formItems() const
{
    return itemsOf(body, 1);
}

std::optional<QString> BankRequest::valueOf(const Items &items, const QString &name)
{
    for (const auto &[key, value] : items) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

}  // namespace kivra::bank
