/*
 * Names the fields of the word list and of its entries for the visitor, the base asset's fields
 * first.
 */
#include "game/guide/DictionaryData.h"

#include "engine/data/FieldVisitor.h"

void DictionaryData::WordDescription::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("word", word);
    visitor.Field("description", description);
}

void DictionaryData::Fields(engine::FieldVisitor& visitor) {
    engine::Asset::Fields(visitor);
    visitor.Field("dictionary", dictionary);
}
