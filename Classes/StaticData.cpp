/*
 * Loads the text dictionary once and answers lookups from it, with empty text when nothing is
 * loaded.
 */
#include "StaticData.h"

#include "engine/system/Log.h"

using namespace eng;

StaticData* StaticData::mSharedStaticData = nullptr;

StaticData* StaticData::sharedStaticData() {
    if (!mSharedStaticData) {
        mSharedStaticData = new StaticData();
        // The instance stays even when loading fails, so later calls do not try again; only
        // reload() does.
        mSharedStaticData->init();
    }
    return mSharedStaticData;
}

StaticData::StaticData() : m_staticDataPath("static_data.plist") {}

StaticData::~StaticData() {
    if (m_dictionary) m_dictionary->release();
}

bool StaticData::init() { return reload(); }

bool StaticData::reload() {
    if (m_dictionary) {
        m_dictionary->release();
        // Cleared before loading, so a failed reload leaves no dictionary rather than a released
        // one.
        m_dictionary = nullptr;
    }
    m_dictionary = Dictionary::createFromAsset(m_staticDataPath);
    if (!m_dictionary) {
        // The game still runs: every key reads as empty text.
        logError("StaticData: ERROR no dictionary in \"%s\"", m_staticDataPath.c_str());
        return false;
    }
    // This reference is the one that reload and the destructor give back.
    m_dictionary->retain();
    return true;
}

std::string StaticData::stringFromKey(const std::string& key) const {
    return m_dictionary ? m_dictionary->stringForKey(key) : std::string();
}
