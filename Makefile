# The two everyday commands: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
OUTPOST_ARGS ?=
# What `make play` shows a newcomer: the autopilot playing the first level (on a fresh temporary
# data folder of its own, windowed or not, unless --data-dir is given). With a window
# (`make play OUTPOST_ARGS=--window`) the person plays, in their own data folder.
ifneq ($(filter --window,$(OUTPOST_ARGS)),)
PLAY_ARGS ?=
endif
PLAY_ARGS ?= --autopilot win --missions 1

.PHONY: setup play test bench format fuzz check-content levels

setup:
	@bash tools/setup.sh

play: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	./build/release/app/outpost $(PLAY_ARGS) $(OUTPOST_ARGS)

test: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

bench: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/fuzz-corpus
	./build/fuzz/tests/fuzz/fuzz_content_loader -max_total_time=300 -max_len=8192 build/fuzz/fuzz-corpus tests/fuzz/corpus

# Rewrites the fifteen level templates and the level table from tools/levels/campaign.py.
levels:
	python3 tools/levels/generate.py

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format-19 -i
