# The README's two commands: `make play` and `make test`.
JOBS ?= $(shell nproc)
LUMENO_ARGS ?=
# CI builds with compiler warnings as errors; elsewhere they are shown only.
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_WERROR = -DCMAKE_COMPILE_WARNING_AS_ERROR=$(WERROR)

.PHONY: play test deps build release asan fuzz bench portable clean web web-test format lint

deps:
	scripts/install-deps

release: deps
	cmake --preset release $(CMAKE_WERROR)
	cmake --build --preset release -j $(JOBS)

play: release
	./build/release/src/desktop/lumeno $(LUMENO_ARGS)

build: deps
	cmake --preset dev $(CMAKE_WERROR)
	cmake --build --preset dev -j $(JOBS)

# The browser tests join in when the web toolchain is there (WEB_TESTS=no skips them).
WEB_TESTS ?= auto
test: build
	ctest --preset dev -j $(JOBS)
	@if [ "$(WEB_TESTS)" != no ] && command -v em++ >/dev/null && command -v chromium >/dev/null; then \
	  $(MAKE) web-test; \
	else \
	  echo "make test: em++ or chromium missing; the browser tests are left out (make web-test)"; \
	fi

asan: deps
	cmake --preset asan $(CMAKE_WERROR)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset bench $(CMAKE_WERROR)
	cmake --build --preset bench -j $(JOBS)

portable:
	scripts/install-deps --ci
	scripts/check-portable

# Formatting (.clang-format) and static checks (.clang-tidy) of the tracked C++.
# LINT_FORMAT=no leaves the formatting check out of `make lint`.
CXX_SOURCES = $(shell git ls-files '*.cpp' '*.h')
LINT_FORMAT ?= yes

format:
	scripts/install-deps --lint
	clang-format -i $(CXX_SOURCES)

lint: build
	scripts/install-deps --lint
	@if [ "$(LINT_FORMAT)" != no ]; then \
	  echo "lint: clang-format --dry-run --Werror"; \
	  clang-format --dry-run --Werror $(CXX_SOURCES); \
	fi
	run-clang-tidy -p build/dev -j $(JOBS) -quiet '$(CURDIR)/(src|tools|tests|bench|fuzz)/'

# Installs under PREFIX (an absolute path); DESTDIR stages the install for a package.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: install uninstall deb

install: deps
	cmake --preset release -DCMAKE_INSTALL_PREFIX="$(PREFIX)"
	cmake --build --preset release -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install build/release

# Removes what the last install listed; give it the DESTDIR the install had.
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DLUMENO_MANIFEST=build/release/install_manifest.txt -P cmake/install.cmake

# The Debian package, build/deb/package/lumeno_VERSION-REVISION_ARCH.deb, built
# with Debian's hardening flags and checked by lintian (errors fail the build).
# Reproducible: the same bytes from any folder (the source folder is mapped to
# "." in what the compiler writes) and every date the commit's own.
# Only what the package ships is built.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
DEB_TARGETS = lumeno lumeno-save resource_pack
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 0)
deb:
	scripts/install-deps --deb
	cmake --preset release -B build/deb -DLUMENO_TESTS=OFF $(CMAKE_WERROR) -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CXXFLAGS) $$($(DEB_FLAGS) CPPFLAGS) -ffile-prefix-map=$(CURDIR)=." \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS) -Wl,--build-id=sha1"
	cmake --build build/deb -j $(JOBS) --target $(DEB_TARGETS)
	rm -rf build/deb/package
	SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cpack -G DEB --config build/deb/CPackConfig.cmake -B build/deb/package
	lintian --fail-on error --display-info build/deb/package/lumeno_*.deb

clean:
	rm -rf build build-web

# The web build: build-web/site/ is the folder to publish (index.html and what
# it loads). The SDL libraries are built once into build-web/deps and kept.
WEB_OUT ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs

web:
	scripts/install-web-deps
	scripts/build-web-deps $(WEB_OUT)
	$(WEB_ENV) emcmake cmake -G Ninja -S src/web -B $(WEB_OUT)/app \
	  -DLUMENO_WEB_DEPS=$(abspath $(WEB_OUT))/deps -DLUMENO_SITE=$(abspath $(WEB_OUT))/site >/dev/null
	$(WEB_ENV) cmake --build $(WEB_OUT)/app -j $(JOBS)

web-test: web
	cd tests/web && { [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund; }
	cd tests/web && LUMENO_WEB_SITE=$(abspath $(WEB_OUT))/site LUMENO_WEB_SHOTS=$(abspath $(WEB_OUT))/shots \
	  LUMENO_WEB_SITE_FILES=$(abspath $(WEB_OUT))/app/site-files.txt npm test
