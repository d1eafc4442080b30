#include "content/dorvel_content.h"

#include "content/content_code.h"
#include "content/page_bounds.h"
#include "content/sorter.h"
#include "content/widget.h"

namespace kivra {

KIVRA_DEFINE_LARGE_RECORD(DorvelContent);
KIVRA_DEFINE_CODEC(DorvelContent);

void DorvelContent::didDecode()
{
    if (!htmlHeight && !htmlWidth)
        return;
    const QSizeF size = boundedPageSize({htmlWidth.value_or(0), htmlHeight.value_or(0)});
    if (htmlWidth)
        htmlWidth = static_cast<float>(size.width());
    if (htmlHeight)
        htmlHeight = static_cast<float>(size.height());
}

DorvelContent DorvelContent::fromText(const QString &message)
{
    DorvelContent record;
    record.type = ContentCode::text;
    record.text = message;
    return record;
}

std::optional<QList<DorvelDataList>> DorvelContent::arrangedDataList(qint64 sortIndex, bool isIncrease) const
{
    const std::optional<Widget> command = widgetOf(widget);
    if (!command || sortIndex == unsorted)
        return dataList;
    const std::span<const Sorter::Key> keys = Sorter::keysOf(*command);
    if (keys.empty())
        return std::nullopt;
    if (sortIndex < 0 || sortIndex >= std::ssize(keys))
        return dataList;
    return Sorter::arrangeTarget(keys[sortIndex], dataList.value_or(QList<DorvelDataList>()), isIncrease);
}

}  // namespace kivra
