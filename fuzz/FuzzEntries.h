// One entry per fuzz target: each takes any bytes as the content of one input
// file and sends them through the code that reads that file. The answer is
// empty when every promise held (no value outside its range, a damaged store
// kept aside byte for byte), else what broke. The fuzz targets abort on an
// answer; the regression suite runs the kept inputs through the same entries.
#pragma once

#include <string>

namespace fuzz {

// Once per process: where the generated assets are, and a scratch folder.
void setUp(const std::string& assetDir, const std::string& workDir);

std::string levelFile(const std::string& bytes);
std::string mapFile(const std::string& bytes);
std::string propertyList(const std::string& bytes);
std::string settingsStore(const std::string& bytes);
std::string script(const std::string& bytes);

}  // namespace fuzz
