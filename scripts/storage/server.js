#!/usr/bin/env node
// The local S3-compatible object storage of the game and its tests. Serves path-style requests on
// the host and port of the StorageEndpoint setting, checks Signature V4 against our one key pair
// only, refuses unsigned requests and creates the game's bucket. Settings are read the way the game
// reads them: resources/Settings/Build.json, then TESSERA_<KEY> environment variables.
//
//   node server.js --directory DIR     prints "storage: ready on http://HOST:PORT" once it answers
'use strict'

const fs = require('node:fs')
const path = require('node:path')
const S3rver = require('@20minutes/s3rver')
const AWSAccount = require('@20minutes/s3rver/lib/models/account')
const S3Error = require('@20minutes/s3rver/lib/models/error')

function setting(settings, key) {
  const fromEnvironment = process.env[`TESSERA_${key.toUpperCase()}`]
  const value = fromEnvironment !== undefined ? fromEnvironment : settings[key]
  if (value === undefined || value === '') {
    throw new Error(`the setting ${key} is not set`)
  }
  return String(value)
}

function readSettings() {
  const file = path.join(__dirname, '..', '..', 'resources', 'Settings', 'Build.json')
  return JSON.parse(fs.readFileSync(file, 'utf8'))
}

function parseArguments(argv) {
  const options = { directory: undefined }
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--directory' && i + 1 < argv.length) {
      options.directory = argv[++i]
    } else {
      throw new Error(`unknown argument ${argv[i]}`)
    }
  }
  if (!options.directory) {
    throw new Error('usage: server.js --directory DIR')
  }
  return options
}

// Requests that carry no signature at all: the library would serve them as anonymous.
function refuseAnonymous() {
  return async function refuseAnonymous(ctx, next) {
    const signed =
      'authorization' in ctx.headers || 'X-Amz-Algorithm' in ctx.query || 'Signature' in ctx.query
    if (!signed) {
      throw new S3Error('AccessDenied', 'Access Denied')
    }
    return next()
  }
}

async function main() {
  const options = parseArguments(process.argv.slice(2))
  const settings = readSettings()
  const endpoint = new URL(setting(settings, 'StorageEndpoint'))
  const bucket = setting(settings, 'StorageBucket')
  const accessKeyId = setting(settings, 'StorageAccessKeyId')
  const secretKey = setting(settings, 'StorageSecretKey')
  if (endpoint.protocol !== 'http:' || !['127.0.0.1', 'localhost'].includes(endpoint.hostname)) {
    throw new Error(`the local storage serves http on 127.0.0.1 only, not ${endpoint.origin}`)
  }
  const port = Number(endpoint.port || 80)

  // Only our key pair signs: drop the library's built-in account.
  for (const key of [...AWSAccount.registry.keys()]) {
    AWSAccount.registry.get(key).revokeAccessKey(key)
  }
  new AWSAccount(100000000001, 'Tessera').createKeyPair(accessKeyId, secretKey)

  fs.mkdirSync(options.directory, { recursive: true })
  const server = new S3rver({
    address: '127.0.0.1',
    port,
    directory: options.directory,
    silent: false,
    vhostBuckets: false,
    configureBuckets: [{ name: bucket, configs: [] }],
  })
  // Before the router, which holds the library's own signature check.
  server.middleware.splice(server.middleware.length - 1, 0, refuseAnonymous())

  const address = await server.run()
  console.log(`storage: ready on http://${address.address}:${address.port} bucket ${bucket}`)

  const stop = () => {
    server.close().finally(() => process.exit(0))
  }
  process.on('SIGTERM', stop)
  process.on('SIGINT', stop)
}

main().catch((error) => {
  console.error(`storage: ${error.message}`)
  process.exit(1)
})
