# The README's two commands: `make play` and `make test`.
JOBS ?= $(shell nproc)
LUMENO_ARGS ?=

.PHONY: play test deps build release asan fuzz bench portable clean web web-test

deps:
	scripts/install-deps

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: release
	./build/release/src/desktop/lumeno $(LUMENO_ARGS)

build: deps
	cmake --preset dev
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
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)

portable:
	scripts/install-deps --ci
	scripts/check-portable

# Installs under PREFIX (an absolute path); DESTDIR stages the install for a package.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: install uninstall

install: deps
	cmake --preset release -DCMAKE_INSTALL_PREFIX="$(PREFIX)"
	cmake --build --preset release -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install build/release

# Removes what the last install listed; give it the DESTDIR the install had.
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DLUMENO_MANIFEST=build/release/install_manifest.txt -P cmake/install.cmake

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
