#!/usr/bin/env python3
"""Writes a small PDF for the whole-program tests: make_pdf.py PATH PAGES [SHAPES].

Every page shows its number; SHAPES adds that many small half-transparent
circles to each page, which makes the page slow to render (for stopping
mid-run).
"""
import sys
import zlib


def page_content(number, shapes):
    parts = ["BT /F1 48 Tf 72 700 Td (Page %d) Tj ET" % number]
    if shapes:
        parts.append("/GS1 gs")  # half-transparent: every shape is blended
    for i in range(shapes):
        x = 20 + (i * 7) % 560
        y = 20 + (i * 13) % 640
        # A small circle of four curves.
        parts.append("%.2f %.2f %.2f rg %d %d m %d %d %d %d %d %d c %d %d %d %d %d %d c "
                     "%d %d %d %d %d %d c %d %d %d %d %d %d c f" % (
                         (i % 7) / 7, (i % 11) / 11, (i % 5) / 5, x + 4, y,
                         x + 4, y + 2, x + 2, y + 4, x, y + 4, x - 2, y + 4, x - 4, y + 2, x - 4, y,
                         x - 4, y - 2, x - 2, y - 4, x, y - 4, x + 2, y - 4, x + 4, y - 2, x + 4, y))
    return "\n".join(parts).encode("ascii")


def write_pdf(path, pages, shapes):
    objects = []  # bodies, object number = index + 1
    objects.append(b"<< /Type /Catalog /Pages 2 0 R >>")
    kids = " ".join("%d 0 R" % (4 + 2 * i) for i in range(pages))
    objects.append(("<< /Type /Pages /Kids [%s] /Count %d >>" % (kids, pages)).encode("ascii"))
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    for i in range(pages):
        page = 4 + 2 * i
        objects.append(("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> "
                        "/ExtGState << /GS1 << /ca 0.5 >> >> >> "
                        "/Contents %d 0 R >>" % (page + 1)).encode("ascii"))
        content = zlib.compress(page_content(i + 1, shapes))
        objects.append(b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(content) + content + b"\nendstream")
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    write_pdf(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) > 3 else 0)
