#include "conversation/menu_type.h"

#include <algorithm>

namespace kivra {

namespace {

const MenuType::Position noPosition = MenuType::Horizontal{};
const MenuType::ItemType noItems = MenuType::Custom{};

qint64 rowOf(const DorvelLinkList &link)
{
    return link.lParameter ? link.lParameter->row.value_or(0) : 0;
}

qint64 seqOf(const DorvelLinkList &link)
{
    return link.lParameter ? link.lParameter->seq.value_or(0) : 0;
}

}  // namespace

const MenuType::Position &MenuType::position() const
{
    return m_showcase ? m_showcase->position : noPosition;
}

const MenuType::ItemType &MenuType::itemType() const
{
    return m_showcase ? m_showcase->itemType : noItems;
}

QStringList MenuType::titles() const
{
    if (isGrid())
        return {};
    if (const auto *custom = std::get_if<Custom>(&itemType())) {
        const QList<DorvelLinkList> links = is<OnFloating>() ? sortedLinkList(*custom) : custom->links;
        QStringList titles;
        for (const DorvelLinkList &link : links)
            titles << link.lText.value_or(QString());
        return titles;
    }
    if (const auto *autoComplete = std::get_if<AutoComplete>(&itemType()))
        return autoComplete->suggestions;
    return {"轉帳金額", "收款人", "轉出帳號", "不修改"};
}

QList<DorvelLinkList> sortedLinkList(const MenuType::ItemType &itemType)
{
    const auto *custom = std::get_if<MenuType::Custom>(&itemType);
    if (!custom)
        return {};
    QList<DorvelLinkList> links = custom->links;
    std::ranges::stable_sort(links, {}, [](const DorvelLinkList &link) { return std::pair(rowOf(link), seqOf(link)); });
    return links;
}

}  // namespace kivra
