#pragma once
// The words of the help window's dictionary with their descriptions, in display order (a content
// asset).
#include <string>
#include <vector>

#include "engine/data/Asset.h"

class DictionaryData : public engine::Asset {
public:
    struct WordDescription {
        std::string word;
        std::string description;
        void Fields(engine::FieldVisitor& visitor);
    };

    std::vector<WordDescription> dictionary;

    void Fields(engine::FieldVisitor& visitor) override;
};
