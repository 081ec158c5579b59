# The README's two commands: `make play` and `make test`.
JOBS ?= $(shell nproc)
LUMENO_ARGS ?=

.PHONY: play test deps build release asan fuzz bench portable clean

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

test: build
	ctest --preset dev -j $(JOBS)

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
	rm -rf build
