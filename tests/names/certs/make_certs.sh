#!/usr/bin/env bash
# Makes the test certificates of this folder: a test CA, a server certificate for localhost and
# 127.0.0.1 and one for another host (both signed by the CA), and a self-signed one for
# localhost. Valid from 2000 to 2100, so the tests never meet an expired one.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/index.txt"
cat > "$work/ca.cnf" <<CNF
[ca]
default_ca = test_ca
[test_ca]
database = $work/index.txt
new_certs_dir = $work
serial = $work/serial
default_md = sha256
policy = any
copy_extensions = none
unique_subject = no
[any]
commonName = supplied
[ca_ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
[server_ext]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = \$ENV::SAN
CNF
echo 1000 > "$work/serial"

request() {  # key file, common name
    openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "$1" \
        -subj "/CN=$2" -out "$work/request.csr" 2>/dev/null
}
issue() {  # output, extensions, extra options...
    local out=$1 ext=$2
    shift 2
    openssl ca -batch -notext -config "$work/ca.cnf" -startdate 20000101000000Z \
        -enddate 21000101000000Z -extensions "$ext" -in "$work/request.csr" -out "$out" "$@" \
        2>/dev/null
}

request "$work/ca.key" "Kestrine Mockup Test CA"
SAN=DNS:unused issue ca.pem ca_ext -selfsign -keyfile "$work/ca.key"

request localhost.key localhost
SAN="DNS:localhost,IP:127.0.0.1" issue localhost.pem server_ext -cert ca.pem -keyfile "$work/ca.key"

request other_host.key other-host.invalid
SAN="DNS:other-host.invalid" issue other_host.pem server_ext -cert ca.pem -keyfile "$work/ca.key"

request self_signed.key localhost
SAN="DNS:localhost,IP:127.0.0.1" issue self_signed.pem server_ext -selfsign -keyfile self_signed.key
