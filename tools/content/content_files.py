"""What the content generators share: where content/ is and how a JSON file is written
(indented, with a final newline, folders made as needed), so their output is stable."""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def write(rel, data):
    """Writes content/<rel> and returns its path relative to the repository."""
    path = os.path.join(ROOT, "content", rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    return os.path.relpath(path, ROOT)
