/*
 * Passes the six sizes and the ignore flag to a visitor by name, after the base class's fields; a
 * size that is never set stays at -1, meaning unset.
 */
#include "engine/widgets/LayoutElement.h"

#include "engine/data/FieldVisitor.h"

namespace engine {

void LayoutElement::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("_minWidth", _minWidth);
    visitor.Field("_minHeight", _minHeight);
    visitor.Field("_preferredWidth", _preferredWidth);
    visitor.Field("_preferredHeight", _preferredHeight);
    visitor.Field("_flexibleWidth", _flexibleWidth);
    visitor.Field("_flexibleHeight", _flexibleHeight);
    visitor.Field("_ignoreLayout", _ignoreLayout);
}

}  // namespace engine
