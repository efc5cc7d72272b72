"""What the check stage of a level's automation script reads in the data folder: the newest
copy of the progress file "Level", a level's record in it, the index, and the analytics log.
A check collects its failures and ends with exit code 1 when there are any; what makes the
rest unreadable ends it at once."""
import json
import pathlib
import sys

SUFFIXES = ("_First", "_Second", "_Third", "_Forth")
STAMP = "TimeStamp_Irreplaceable"
RECORD_MEMBERS = ["score", "isPass", "playCount"]


class Check:
    def __init__(self, name):
        self.name = name
        self.failures = []
        self.data = pathlib.Path(sys.argv[1])

    def fail(self, message):
        self.failures.append(message)

    def stop(self, message):
        sys.exit(f"{self.name}: {message}")

    def finish(self):
        for message in self.failures:
            print(f"{self.name}: {message}", file=sys.stderr)
        sys.exit(1 if self.failures else 0)

    def level_file(self):
        """The newest written copy of the progress file, checked for its form: a JSON object
        without a byte-order mark whose time stamp is a number. Returns (copy name, object)."""
        written = []
        for suffix in SUFFIXES:
            path = self.data / "File" / f"Level{suffix}"
            text = path.read_text(encoding="utf-8") if path.is_file() else ""
            if not text:
                continue
            if text.startswith("\ufeff"):
                self.fail(f"{path.name} starts with a byte-order mark")
                text = text[1:]
            value = json.loads(text)
            if not isinstance(value, dict):
                self.stop(f"{path.name} is not a JSON object: {text}")
            stamp = value.get(STAMP)
            if isinstance(stamp, bool) or not isinstance(stamp, (int, float)):
                self.fail(f"the time stamp of {path.name} is not a number: {stamp!r}")
                stamp = -1
            written.append((stamp, path.name, value))
        if not written:
            self.stop("no copy of the progress file was written")
        _, name, value = max(written, key=lambda w: w[0])
        return name, value

    def record(self, level_file, level):
        """A level's record: the JSON text of its save data, held in a JSON string, with its
        members in their order."""
        entry = level_file.get(level)
        if not isinstance(entry, str):
            self.stop(f"the {level} entry is not a JSON string holding the record: {entry!r}")
        value = json.loads(entry)
        if list(value) != RECORD_MEMBERS:
            self.fail(f"{level} record members are {list(value)}, expected {RECORD_MEMBERS}")
        return value

    def expect_run(self, record, level, score=None, plays=1):
        """A passed record of `plays` runs whose best score is `score` (any whole number when
        None); returns the score."""
        got = record.get("score")
        if isinstance(got, bool) or not isinstance(got, int):
            self.stop(f"{level} score is not an integer: {got!r}")
        if score is not None and got != score:
            self.fail(f"{level} score is {got!r}, expected {score}")
        if record.get("isPass") is not True:
            self.fail(f"{level} isPass is {record.get('isPass')!r}, expected true")
        if record.get("playCount") != plays or isinstance(record.get("playCount"), bool):
            self.fail(f"{level} playCount is {record.get('playCount')!r}, expected {plays}")
        return got

    def expect_only_level(self, name, level_file, level):
        if list(level_file) != [level, STAMP]:
            self.fail(f"{name} members are {list(level_file)}, expected [{level!r}, {STAMP!r}]")

    def expect_index_lists_level(self):
        path = self.data / "File" / "AllFileName_First"
        index = json.loads(path.read_text(encoding="utf-8")) if path.is_file() else {}
        if "Level" not in index or index["Level"] is not None:
            self.fail(f"AllFileName_First does not list Level with null: {index!r}")

    def events(self):
        """The analytics log's entries, in order."""
        log = self.data / "analytics.jsonl"
        lines = log.read_text(encoding="utf-8").splitlines() if log.is_file() else []
        return [json.loads(line) for line in lines if line.strip()]

    def expect_score_event(self, events, level, score, runs=1):
        """The level's score event once, after the end of the level's stage, which ended
        `runs` times."""
        names = [e.get("name") for e in events if e.get("kind") == "event"]
        event = f"{level}得分/{score}"
        if names.count(event) != 1:
            self.fail(f"expected the event {event!r} once, events are {names}")
            return
        ends = [i for i, e in enumerate(events) if e.get("kind") == "subEnd" and e.get("stage") == level]
        scored = [i for i, e in enumerate(events) if e.get("name") == event]
        if len(ends) != runs or ends[0] > scored[0]:
            self.fail(f"expected {runs} end(s) of {level}, the first before its score event: {events}")
