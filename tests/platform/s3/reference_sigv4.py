#!/usr/bin/env python3
"""Signs one S3 request with botocore, the reference signer our Signature V4 client is checked
against. Reads a JSON request description from the file named by the first argument and prints a
JSON object with the URL and the Authorization header botocore computes for it."""
import json
import sys
from urllib.parse import quote

from botocore.auth import S3SigV4Auth
from botocore.awsrequest import AWSRequest
from botocore.credentials import Credentials


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        described = json.load(source)
    # Path-style address built here from the raw key, the way botocore's S3 serializer encodes it;
    # a request without a key (a listing) addresses the bucket, with its query in the given order.
    url = described["endpoint"].rstrip("/") + "/" + described["bucket"]
    if described.get("key") is not None:
        url += "/" + quote(described["key"], safe="/~")
    query = described.get("query", [])
    if query:
        url += "?" + "&".join(quote(name, safe="-_.~") + "=" + quote(value, safe="-_.~")
                              for name, value in query)
    request = AWSRequest(method=described["method"], url=url, data=bytes.fromhex(described["body_hex"]))
    for name, value in described["headers"]:
        request.headers[name] = value
    auth = S3SigV4Auth(Credentials(described["access_key"], described["secret_key"]), "s3", described["region"])
    # add_auth without its clock: the same steps at the given time.
    request.context["timestamp"] = described["amz_date"]
    auth._modify_request_before_signing(request)
    canonical_request = auth.canonical_request(request)
    string_to_sign = auth.string_to_sign(request, canonical_request)
    signature = auth.signature(string_to_sign, request)
    auth._inject_signature_to_request(request, signature)
    json.dump({"url": url, "authorization": request.headers["Authorization"],
               "content_sha256": request.headers["X-Amz-Content-SHA256"]}, sys.stdout)


if __name__ == "__main__":
    main()
