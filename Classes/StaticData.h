// StaticData: the small static data file "static_data.plist", a dictionary
// of text values (the sounds the audio wrapper preloads). One shared
// instance, loaded on first use and kept until the process ends.
#pragma once

#include <string>

#include "engine/base/RefCounted.h"
#include "engine/data/PropertyList.h"

class StaticData : public eng::RefCounted {
public:
    static StaticData* sharedStaticData();

    ~StaticData() override;

    const std::string& getStaticDataPath() const { return m_staticDataPath; }
    // The value for key as text; empty when the key (or the whole file) is missing.
    std::string stringFromKey(const std::string& key) const;
    // Reads the file again from the current asset root (after the root changed).
    bool reload();

private:
    StaticData();
    bool init();

    std::string m_staticDataPath;
    eng::Dictionary* m_dictionary = nullptr;  // retained; null when nothing could be loaded

    static StaticData* mSharedStaticData;
};
