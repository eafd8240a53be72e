# Front door of the project. `make run` and `make test` install what is
# missing, build and then run the editor or the tests.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
RELEASE := build-release
ARGS ?=
# `make install` puts the editor under PREFIX (below DESTDIR when that is set).
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps build release run debug-run test bench install deb clean

all: build

deps:
	@bash scripts/ensure-deps.sh

# The sanitizer build, for the tests.
$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DVELMO_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The optimised build that users run and install.
$(RELEASE)/CMakeCache.txt: | deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DVELMO_TESTS=OFF

release: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS)

run: release
	./$(RELEASE)/velmo $(ARGS)

debug-run: build
	ASAN_OPTIONS=detect_leaks=0 ./$(BUILD)/velmo $(ARGS)

test: build
	cd $(BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest -j $(JOBS) --output-on-failure --timeout 300

bench: deps $(RELEASE)/CMakeCache.txt
	@bash scripts/ensure-deps.sh --bench
	cmake --build $(RELEASE) -j $(JOBS)
	python3 bench/run.py --velmo ./$(RELEASE)/velmo

install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE) --prefix "$(PREFIX)"

# velmo_<version>_<arch>.deb in this directory: `sudo apt-get install ./velmo_*.deb`.
deb: release
	cd $(RELEASE) && cpack -G DEB -B package
	cp $(RELEASE)/package/velmo_*.deb .

clean:
	rm -rf $(BUILD) $(RELEASE)
