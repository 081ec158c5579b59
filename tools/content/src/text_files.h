// text_files.h: reading and writing the plain text the generator works with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumeno::content {

// Throws std::runtime_error naming the path when the file cannot be read.
std::string readFile(const std::filesystem::path& path);

// Writes only when the bytes differ, so an unchanged regeneration leaves the
// files' times alone; creates the parent folders.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// Lines without their line breaks; a last line without a break still counts.
std::vector<std::string> splitLines(const std::string& text);
std::vector<std::string> readLines(const std::filesystem::path& path);

// Our hand-kept lists: one word a line, "#" starts a comment, blanks ignored,
// spaces around a word trimmed.
std::vector<std::string> readCuratedList(const std::filesystem::path& path);

// The game's list format: entries joined with "/" and nothing else.
std::string joinSlash(const std::vector<std::string>& entries);

}  // namespace lumeno::content
