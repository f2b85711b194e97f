#pragma once
// Suggestions for a misspelt name: the candidates within a small edit distance, closest first.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::vector<std::string> CloseMatches(std::string_view word, const std::vector<std::string>& candidates,
                                      size_t maxResults = 3);
// " (did you mean A or B?)" or "" when nothing is close.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace engine
