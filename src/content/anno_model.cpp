#include "content/anno_model.h"

#include "content/page_bounds.h"

namespace kivra {

QSizeF json::Codec<QSizeF>::decode(const QJsonValue &value)
{
    const auto sides = json::decode<QList<double>>(value);
    if (sides.size() < 2)
        throw Error("expected a width and a height");
    return boundedPageSize({sides[0], sides[1]});  // From the bank, or saved before sizes were bounded.
}

}  // namespace kivra
