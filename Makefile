# Front door of the project. `make run` and `make test` install what is
# missing, build and then run the editor or the tests.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
RELEASE := build-release
ARGS ?=

.PHONY: all deps build run test bench install clean

all: build

deps:
	@bash scripts/ensure-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DVELMO_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	ASAN_OPTIONS=detect_leaks=0 ./$(BUILD)/velmo $(ARGS)

test: build
	cd $(BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest -j $(JOBS) --output-on-failure --timeout 300

$(RELEASE)/CMakeCache.txt: | deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DVELMO_TESTS=OFF

bench: deps $(RELEASE)/CMakeCache.txt
	@bash scripts/ensure-deps.sh --bench
	cmake --build $(RELEASE) -j $(JOBS)
	python3 bench/run.py --velmo ./$(RELEASE)/velmo

install: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS)
	cmake --install $(RELEASE)

clean:
	rm -rf $(BUILD) $(RELEASE)
