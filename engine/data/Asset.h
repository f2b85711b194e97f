#pragma once
// A content asset: an authored record loaded from the content pack, named by its path-like name
// ("dilemmas/market_01"), created by type name through the registry and shared for the whole
// process. Fields are declared in Fields(); the game writes only its run-state fields.
#include <string>

namespace engine {

class FieldVisitor;

class Asset {
public:
    virtual ~Asset() = default;

    const std::string& Name() const { return name_; }
    // The registered type name ("Dilemma").
    const std::string& TypeName() const { return typeName_; }
    // The pack file it was authored in, relative to the pack ("assets/dilemmas/market.json").
    const std::string& SourceFile() const { return sourceFile_; }

    virtual void Fields(FieldVisitor& visitor) { (void)visitor; }

    // Set by the loader, or by tests that build assets in code.
    void SetIdentity(std::string name, std::string typeName, std::string sourceFile = {}) {
        name_ = std::move(name);
        typeName_ = std::move(typeName);
        sourceFile_ = std::move(sourceFile);
    }

private:
    std::string name_;
    std::string typeName_;
    std::string sourceFile_;
};

}  // namespace engine
