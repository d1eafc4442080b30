#include "conversation/menu_type.h"

#include <algorithm>

namespace kivra {

namespace {

qint64 key(const DorvelLinkList &link, std::optional<qint64> DorvelLinkParameter::*field)
{
    return link.lParameter ? ((*link.lParameter).*field).value_or(0) : 0;
}

QStringList textsOf(const QList<DorvelLinkList> &links)
{
    QStringList texts;
    texts.reserve(links.size());
    for (const DorvelLinkList &link : links)
        texts << link.lText.value_or(QString());
    return texts;
}

}  // namespace

QList<DorvelLinkList> MenuType::sortedForFloating(QList<DorvelLinkList> links)
{
    // By place first and then, stably, by line: the line decides, and the place orders each line.
    const auto by = [](auto field) {
        return [field](const DorvelLinkList &a, const DorvelLinkList &b) { return key(a, field) < key(b, field); };
    };
    std::ranges::stable_sort(links, by(&DorvelLinkParameter::seq));
    std::ranges::stable_sort(links, by(&DorvelLinkParameter::row));
    return links;
}

QStringList MenuType::titles() const
{
    const auto *showcase = std::get_if<Showcase>(&value);
    if (!showcase)
        return {};
    if (const auto *suggestions = std::get_if<AutoComplete>(&showcase->itemType))
        return suggestions->texts;
    if (std::holds_alternative<Modify>(showcase->itemType))
        return {u"轉帳金額"_qs, u"收款人"_qs, u"轉出帳號"_qs, u"不修改"_qs};
    const QList<DorvelLinkList> &links = std::get<Custom>(showcase->itemType).links;
    return std::holds_alternative<OnFloating>(showcase->position) ? textsOf(sortedForFloating(links)) : textsOf(links);
}

}  // namespace kivra
