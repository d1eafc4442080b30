#include "content/anno_model.h"

namespace kivra {

QSizeF json::Codec<QSizeF>::decode(const QJsonValue &value)
{
    const auto sides = json::decode<QList<double>>(value);
    if (sides.size() < 2)
        throw Error("expected a width and a height");
    return {sides[0], sides[1]};
}

}  // namespace kivra
