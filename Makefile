# Front door of the project. `make run` and `make test` install what is
# missing, build and then run the editor or the tests.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
RELEASE := build-release
FUZZ := build-fuzz
FUZZ_SECONDS ?= 60
ARGS ?=
# `make install` puts the editor under PREFIX (below DESTDIR when that is set).
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps fuzz-deps build fuzz-build release run debug-run test fuzz bench install deb clean

all: build

deps:
	@bash scripts/ensure-deps.sh

fuzz-deps:
	@bash scripts/ensure-deps.sh --fuzz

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

test: build fuzz-build
	cd $(BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest -j $(JOBS) --output-on-failure --timeout 300
	bash scripts/run-fuzzers.sh --regress $(FUZZ)

# The libFuzzer targets, in their own clang build.
$(FUZZ)/CMakeCache.txt: | fuzz-deps
	cmake -S . -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DVELMO_FUZZ=ON -DVELMO_TESTS=OFF \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo

fuzz-build: fuzz-deps $(FUZZ)/CMakeCache.txt
	cmake --build $(FUZZ) -j $(JOBS)

# Fuzzes each target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600).
fuzz: fuzz-build
	bash scripts/run-fuzzers.sh $(FUZZ) $(FUZZ_SECONDS)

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
	rm -rf $(BUILD) $(RELEASE) $(FUZZ)
