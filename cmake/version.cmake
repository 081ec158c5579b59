# The game's version, the one place it is set. Included by every CMakeLists.txt
# before project(); NEWS.md must open with a release of this version.
set(LUMENO_VERSION 0.1.0)
